/*
 * Steps through a list of tutorial pages, freezing the game clock while one is up. Opening copies
 * the pages of the current language into tutorials, so a language change during the series has no
 * effect on it. ShowTutorial hands the page this object, and CloseTutorial moves on from there.
 */
#include "game/menus/GameTutorial.h"

#include "engine/core/Scene.h"
#include "engine/ui/Localization.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/Tutorial.h"

namespace brim {

void GameTutorial::CheckTutorialWasFinished() {
    if (PlayerInformation::wasTutorialFinished) return;
    tutorials = PagesForLanguage();
    OpenTutorial();
}

std::vector<Ref<Tutorial>>& GameTutorial::PagesForLanguage() {
    return Localization::language() == Localization::kChinese ? tutorials_cn : tutorials_en;
}

void GameTutorial::ShowFromMenu(std::function<void()> done) {
    // Must come before the new callback and list are set: it clears done_ and finds the open page
    // through the old list and step.
    HideTutorial();
    done_ = std::move(done);
    tutorials = PagesForLanguage();
    nowStep = 0;
    OpenTutorial();
}

void GameTutorial::HideTutorial() {
    const bool fromMenu = static_cast<bool>(done_);
    done_ = nullptr;
    if (nowStep >= 0 && nowStep < static_cast<int>(tutorials.size()))
        if (Tutorial* page = tutorials[nowStep].get(); page && page->gameObject().activeSelf()) {
            page->gameObject().SetActive(false);
            // Restored only if a page was really up, so hiding nothing leaves another pause alone.
            scene().time().timeScale = 1.0f;
        }
    // Left half-way from the menu, the series starts from its first page next time.
    if (fromMenu) nowStep = 0;
}

void GameTutorial::OpenTutorial() {
    if (nowStep < 0 || nowStep >= static_cast<int>(tutorials.size()) || !tutorials[nowStep]) return;
    scene().time().timeScale = 0.0f;
    tutorials[nowStep]->ShowTutorial(*this);
}

void GameTutorial::CloseTutorial() {
    // Released first; OpenTutorial freezes the clock again if another page follows, so it runs on
    // after the last.
    scene().time().timeScale = 1.0f;
    nowStep += 1;
    if (nowStep < static_cast<int>(tutorials.size())) OpenTutorial();
    else Finish();
}

void GameTutorial::Finish() {
    PlayerInformation::TutorialFinish();
    if (auto done = std::move(done_)) {
        // Emptied before the call, so a callback that starts the series again keeps the new done_
        // it sets.
        done_ = nullptr;
        done();
    }
}

}  // namespace brim
