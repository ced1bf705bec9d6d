#include "game/menus/GameTutorial.h"

#include "engine/core/Scene.h"
#include "engine/ui/Localization.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/Tutorial.h"

namespace brim {

void GameTutorial::CheckTutorialWasFinished() {
    if (PlayerInformation::wasTutorialFinished) return;
    tutorials = Localization::language() == Localization::kChinese ? tutorials_cn : tutorials_en;
    OpenTutorial();
}

void GameTutorial::OpenTutorial() {
    if (nowStep < 0 || nowStep >= static_cast<int>(tutorials.size()) || !tutorials[nowStep]) return;
    scene().time().timeScale = 0.0f;
    tutorials[nowStep]->ShowTutorial(*this);
}

void GameTutorial::CloseTutorial() {
    scene().time().timeScale = 1.0f;
    nowStep += 1;
    if (nowStep < static_cast<int>(tutorials.size())) OpenTutorial();
    else PlayerInformation::TutorialFinish();
}

}  // namespace brim
