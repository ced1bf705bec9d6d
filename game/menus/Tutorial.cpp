#include "game/menus/Tutorial.h"

#include "engine/core/Scene.h"
#include "game/menus/GameTutorial.h"

namespace brim {

void Tutorial::ShowTutorial(GameTutorial& _gameTutorial) {
    gameTutorial = &_gameTutorial;
    gameObject().SetActive(true);
    once = false;
    time = scene().time().unscaledTime;
}

void Tutorial::Update() {
    if (once || scene().time().unscaledTime - time <= CloseDelay) return;
    once = true;
    if (endButton) endButton->SetActive(true);
}

void Tutorial::CloseTutorial() {
    // A second tap in the same frame would skip the next page.
    if (!gameObject().activeSelf()) return;
    gameObject().SetActive(false);
    if (gameTutorial) gameTutorial->CloseTutorial();
}

}  // namespace brim
