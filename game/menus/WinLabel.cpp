/*
 * Types a caption into a label: Active picks the pieces for the language, clears the label and
 * starts the coroutine that appends them.
 */
#include "game/menus/WinLabel.h"

#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "game/audio/AudioManager.h"

namespace brim {

void WinLabel::Active() {
    // Any other language keeps the pieces already in text.
    const std::string& language = Localization::language();
    if (language == Localization::kChinese) text = {"幸", "存", "成", "功"};
    else if (language == Localization::kEnglish) text = {"  W", " I", " N"};
    Reset();
    // Ends a run still going, which would otherwise add its pieces among the new ones.
    StopCoroutine("WinAnimation");
    StartCoroutine("WinAnimation", WinAnimation());
}

void WinLabel::Reset() {
    if (win_UILabel) win_UILabel->SetText("");
}

Routine WinLabel::WinAnimation() {
    co_await WaitForSeconds(FirstWait);
    for (const std::string& piece : text) {
        if (win_UILabel) win_UILabel->SetText(win_UILabel->text + piece);
        AudioManager::PlayUISound(scene(), sound, 1.0f);
        co_await WaitForSeconds(PieceWait);
    }
}

}  // namespace brim
