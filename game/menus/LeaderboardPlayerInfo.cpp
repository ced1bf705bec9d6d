/*
 * Fills one row of a rank list from text that is already formatted. ShowRank switches between the
 * medal sprite and the rank label, so the two never show together, and Initialize_My adds a
 * caption around the same Initialize. Missing widgets are skipped.
 */
#include "game/menus/LeaderboardPlayerInfo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace brim {

namespace {

void Show(Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

// The toolkit shows a label's localised text as it is enabled.
void Reshow(Label* label) {
    if (!label) return;
    label->gameObject().SetActive(false);
    label->gameObject().SetActive(true);
}

}  // namespace

void LeaderboardPlayerInfo::ShowRank(const std::string& num) {
    // Compared as text, so "01" gets no medal and is shown as written.
    const char* medal = num == "1" ? "GoldMedal" : num == "2" ? "SilverMedal" : num == "3" ? "CopperMedal" : nullptr;
    if (medal) {
        if (Sprite* sprite = num_UISprite.get()) sprite->spriteName = medal;
        Show(num_UISprite.get(), true);
        Show(num_UILabel.get(), false);
    } else {
        if (Label* label = num_UILabel.get()) label->SetText(num);
        Show(num_UILabel.get(), true);
        Show(num_UISprite.get(), false);
    }
}

void LeaderboardPlayerInfo::Initialize(const std::string& num, const std::string& count, bool isMine) {
    ShowRank(num);
    if (Label* label = count_UILabel.get()) label->SetText(count);
    Show(count_UILabel.get(), true);
    if (Sprite* back = bg.get()) {
        back->color = isMine ? Color{1.0f, 1.0f, 0.2488f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f};
        Show(back, true);
    }
}

void LeaderboardPlayerInfo::Initialize_My(const std::string& num, const std::string& count, bool isMine) {
    // Set before Reshow below, which makes the label pick up the new key.
    if (Label* caption = label_UILabel.get()) caption->key = num == "--" ? kUnranked : kYouRank;
    Initialize(num, count, isMine);
    Reshow(label_UILabel.get());
}

// Leaves bg as it is; the next Initialize turns the rank and the total back on, and Initialize_My
// the caption.
void LeaderboardPlayerInfo::Clear() {
    Show(num_UISprite.get(), false);
    Show(num_UILabel.get(), false);
    Show(count_UILabel.get(), false);
    Show(label_UILabel.get(), false);
}

}  // namespace brim
