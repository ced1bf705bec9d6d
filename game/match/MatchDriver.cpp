/*
 * Stands in for touch input by calling the manager's methods directly. Each press looks up the
 * manager, checks that the matching control is showing and returns whether the call was made. Run
 * then ticks the scene so that the effects can play out.
 */
#include "game/match/MatchDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/match/GameManager.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GamePlayingMenu.h"
#include "game/menus/GameWinMenu.h"

namespace brim {

namespace {
// An unset screen counts as hidden, and so does one whose parent is inactive.
template <class T>
bool Shown(const Ref<T>& screen) {
    return screen && screen->gameObject().activeInHierarchy();
}
}  // namespace

MatchDriver::MatchDriver(Scene& scene) : scene_(scene) {}

// Looked up on every call and not stored, so the driver holds no pointer to a manager that has
// since been destroyed.
GameManager* MatchDriver::manager() const {
    GameObject* obj = scene_.FindWithTag("GameManager");
    return obj ? obj->GetComponent<GameManager>() : nullptr;
}

bool MatchDriver::PressStart() {
    GameManager* gm = manager();
    if (!gm || !gm->gameMainMenu || !gm->gameMainMenu->StartGameButtonShown()) return false;
    gm->GameStart();
    return true;
}

bool MatchDriver::PressPause() {
    GameManager* gm = manager();
    if (!gm || !Shown(gm->gamePlayingMenu)) return false;
    gm->GamePause();
    return true;
}

bool MatchDriver::PressResume() {
    GameManager* gm = manager();
    if (!gm || !gm->gameResumeMenu || !gm->gameResumeMenu->activeInHierarchy()) return false;
    gm->GameResume();
    return true;
}

bool MatchDriver::PressWinContinue() {
    GameManager* gm = manager();
    // The win screen can be up before its buttons are, so both must be active.
    if (!gm || !Shown(gm->gameWinMenu) || !gm->gameWinMenu->buttons || !gm->gameWinMenu->buttons->activeInHierarchy())
        return false;
    gm->Win2();
    return true;
}

bool MatchDriver::PressContinue() {
    GameManager* gm = manager();
    if (!gm || !Shown(gm->gameOverMenu)) return false;
    gm->ResetGame();
    return true;
}

void MatchDriver::ComputerCarDies(int killerID) {
    GameManager* gm = manager();
    if (!gm) return;
    gm->SurvivorDie(false);
    if (gm->IsMyID(killerID)) gm->PlayerKill();
}

void MatchDriver::SimulatedDeath() {
    if (GameManager* gm = manager()) gm->SurvivorDie_Simulation();
}

void MatchDriver::PlayerCarDies() {
    if (GameManager* gm = manager()) gm->SurvivorDie(true);
}

// Rounds up to whole frames: 0.04 seconds at 1/60 takes three ticks. The small tolerance stops
// rounding in the sum from adding an extra frame. frameTime must be above zero, or the loop would
// not end.
void MatchDriver::Run(double realSeconds, double frameTime) {
    for (double t = 0.0; t < realSeconds - 1e-9; t += frameTime) scene_.Tick(frameTime);
}

}  // namespace brim
