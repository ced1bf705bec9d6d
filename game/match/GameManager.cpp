#include "game/match/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "game/audio/AudioManager.h"
#include "game/hud/GameCamera.h"
#include "game/match/FormatConvetor.h"
#include "game/match/LaterFrames.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GamePlayingMenu.h"
#include "game/menus/GameWinMenu.h"

namespace brim {

namespace {
// The extra coins a kill pays for the chosen car.
int KillBonus(int usingCarIndex) {
    switch (usingCarIndex) {
        case 7: return 1;
        case 11:
        case 12: return 2;
        default: return 0;
    }
}
}  // namespace

void GameManager::Start() {
    gameState = GameState::StandBy;
    Invoke("RandomBornPoint", 1.0, [this] { RandomBornPoint(); });
}

void GameManager::RandomBornPoint() {
    if (auto* r = gameResetSystem.get()) r->RandomMapAndShow();
    if (auto* c = cloudSystem.get()) c->PersetCloud();
}

int GameManager::GetID(bool isMine) {
    if (isMine) myID = idIndex;
    else liveSurvivorCount += 1;
    return idIndex++;
}

void GameManager::GameStart() {
    if (auto* bgm = gameBGM.get()) bgm->PlayGameBGM();
    gameState = GameState::Start;
    gameStartTime = time().time;
    leftSurvivorCount = MatchSurvivors;
    liveSurvivorCount = 1;
    ShowSurvivorCount();
    if (gameMainMenu) gameMainMenu->CloseMenu();
    if (gamePlayingMenu) gamePlayingMenu->OpenMenu();
    if (auto* p = playerCreater.get()) p->ActivePlayerControl();
    if (auto* r = gameResetSystem.get()) r->ActiveAll();
    if (auto* t = gameTutorial.get()) t->CheckTutorialWasFinished();
    if (auto* b = broadcastSystem.get()) b->Welcome();
}

void GameManager::SurvivorDie(bool isPlayerDie) {
    if (isPlayerDie) {
        GameOver();
        return;
    }
    leftSurvivorCount -= 1;
    liveSurvivorCount -= 1;
    ShowSurvivorCount();
    if (leftSurvivorCount == 1) Win();
}

void GameManager::SurvivorDie_Simulation() {
    leftSurvivorCount -= 1;
    ShowSurvivorCount();
    if (leftSurvivorCount == 1) Win();
}

void GameManager::PlayerKill() {
    playerKills += 1;
    // The coin and the car's bonus are one write and one hand-over: the store never holds
    // half a reward. The coins are in the profile (for any flush, quitting's included) from
    // the kill on; waking the store's writer and the commit, about a frame's work here, wait
    // for a quiet frame, and the label for the frame after, so the coins are on disk before
    // the player is shown them.
    const int reward = 1 + KillBonus(PlayerInformation::usingCarIndex);
    PlayerInformation::AddMoneyUnflushed(reward);
    getMoney += reward;
    LaterFrames::RunInQuietFrame(*this, [this] {
        PlayerInformation::Flush();
        // Shown a frame after the hand-over, whose frame ends once the coins are on disk.
        LaterFrames::Run(*this, [this] { ShowKillReward(); });
    });
}

void GameManager::ShowKillReward() {
    if (gamePlayingMenu) gamePlayingMenu->GetMoney();
    PlayGetMoneySound();
}

void GameManager::GetItem(GameItemType gameItemType, WeaponType weaponType) {
    if (gamePlayingMenu) gamePlayingMenu->GetItem(gameItemType, weaponType);
}

void GameManager::WeaponReloading() {
    if (gamePlayingMenu) gamePlayingMenu->WeaponReloading();
}

void GameManager::HideWeaponReloadingUI() {
    if (gamePlayingMenu) gamePlayingMenu->HideWeaponReloadingUI();
}

void GameManager::ShowWarning_LeaveThePoisonGas() {
    if (gamePlayingMenu) gamePlayingMenu->ShowWarning_LeaveThePoisonGas();
}

void GameManager::HideWarning_LeaveThePoisonGas() {
    if (gamePlayingMenu) gamePlayingMenu->HideWarning_LeaveThePoisonGas();
}

void GameManager::WinAddMoney() {
    PlayerInformation::AddMoney(WinBonus);
    getMoney += WinBonus;
}

void GameManager::PlayGetMoneySound() { AudioManager::PlayUISound(scene(), getMoneySound, 0.5f); }

void GameManager::PlayGameOverSound() { AudioManager::PlayUISound(scene(), gameOverSound, 1.0f); }

void GameManager::DestroyLogo() {
    if (logo) scene().Destroy(*logo);
}

void GameManager::StartGameButtonOpen() {
    if (gameMainMenu) gameMainMenu->StartGameButtonOpen();
}

void GameManager::CalculateScoreAndTime() {
    gameScore = leftSurvivorCount;
    gamePassTime = FormatConvetor::TimeFormatTo_mm_ss(static_cast<float>(time().time - gameStartTime));
    SetTheBestSurviveScore();
    SetSurviveQuantity();
    SetTotalKillsQuantity();
}

void GameManager::SetTheBestSurviveScore() {
    if (gameScore >= PlayerInformation::theBestSurviveScore) return;
    PlayerInformation::SetTheBestSurviveScore(gameScore);
    if (gameOverMenu) gameOverMenu->isNewScore = true;
}

void GameManager::SetSurviveQuantity() {
    if (gameScore == 1) PlayerInformation::AddSurviveQuantity(1);
}

void GameManager::SetTotalKillsQuantity() { PlayerInformation::AddTotalKillsQuantity(playerKills); }

void GameManager::CloseUpTimeStart() {
    Time& t = scene().time();
    t.timeScale = CloseUpTimeScale;
    t.fixedDeltaTime = CloseUpTimeScale * NormalFixedDeltaTime;
}

void GameManager::CloseUpTimeCancel() {
    Time& t = scene().time();
    t.timeScale = 1.0f;
    t.fixedDeltaTime = NormalFixedDeltaTime;
}

void GameManager::Win() {
    if (gameState == GameState::End) return;
    gameState = GameState::End;
    if (gameMainMenu) gameMainMenu->CloseMenu();
    if (gamePlayingMenu) gamePlayingMenu->CloseMenu();
    if (gameWinMenu) gameWinMenu->OpenMenu();
    CalculateScoreAndTime();
    CloseUpTimeStart();
    if (auto* h = helicopter.get()) h->Active();
    if (auto* g = poisonGas.get()) g->Pause();
    if (auto* p = playerCreater.get())
        if (auto* car = p->NowCar()) car->Win();
    if (gameCamera) gameCamera->minSize = 22.0f;
    // 2 s of real time at the slowed rate.
    Invoke("CloseUpTimeCancel", 0.5, [this] { CloseUpTimeCancel(); });
}

void GameManager::Win2() {
    OpenBlur();
    if (gameWinMenu) gameWinMenu->CloseMenu();
    if (gameOverMenu) gameOverMenu->OpenMenu();
    // The result screen reads these only after its first wait, so after opening is soon enough.
    FillGameOverMenu();
}

void GameManager::GameOver() {
    if (gameState == GameState::End) return;
    gameState = GameState::End;
    if (gameMainMenu) gameMainMenu->CloseMenu();
    CalculateScoreAndTime();
    CloseUpTimeStart();
    // In real time: 1 s, 1 s and 1.25 s after the death.
    Invoke("CloseUpTimeCancel", 0.25, [this] { CloseUpTimeCancel(); });
    Invoke("GameOver2", 0.25, [this] { GameOver2(); });
    Invoke("PlayGameOverSound", 0.5, [this] { PlayGameOverSound(); });
}

void GameManager::GameOver2() {
    OpenBlur();
    if (gamePlayingMenu) gamePlayingMenu->CloseMenu();
    FillGameOverMenu();
    if (gameOverMenu) gameOverMenu->OpenMenu();
}

void GameManager::FillGameOverMenu() {
    if (!gameOverMenu) return;
    gameOverMenu->survicorCount = gameScore;
    gameOverMenu->killCount = playerKills;
    gameOverMenu->getMoneyCount = getMoney;
    gameOverMenu->SetTime(gamePassTime);
}

// Only a running match pauses: the panel, and with it the pause control, stays up for the
// defeat's close-up, and a pause there would take the ended match back to Start.
void GameManager::GamePause() {
    if (gameState != GameState::Start) return;
    scene().time().timeScale = 0.0f;
    gameState = GameState::Pause;
    OpenBlur();
    if (gamePlayingMenu) gamePlayingMenu->CloseMenu();
    if (gameResumeMenu) gameResumeMenu->SetActive(true);
}

void GameManager::GameResume() {
    if (gameState != GameState::Pause) return;
    scene().time().timeScale = 1.0f;
    gameState = GameState::Start;
    CloseBlur();
    if (gameResumeMenu) gameResumeMenu->SetActive(false);
    if (gamePlayingMenu) gamePlayingMenu->OpenMenu();
}

void GameManager::ResetGame() {
    if (gameScore <= RateWindowWorstRank) {
        if (auto* rate = rateWindow.get(); rate && rate->IsShow()) {
            if (gameOverMenu) gameOverMenu->CloseMenu();
            rate->OpenMenu();
            return;
        }
    }
    gameScore = 0;
    getMoney = 0;
    playerKills = 0;
    idIndex = 0;
    HideWeaponReloadingUI();
    HideWarning_LeaveThePoisonGas();
    if (auto* bgm = gameBGM.get()) bgm->PlayMenuBGM();
    if (auto* r = gameResetSystem.get()) r->ResetAll();
    if (gameMainMenu) {
        gameMainMenu->StartGameButtonClose();
        gameMainMenu->OpenMenu();
    }
    if (gameOverMenu) gameOverMenu->CloseMenu();
    CloseBlur();
    if (auto* a = ambientSystem.get()) a->RandomAmbientlLight();
    if (auto* c = cloudSystem.get()) c->PersetCloud();
    RandomBornPoint();
    gameState = GameState::StandBy;
}

// Once the match has ended for the player the count goes on (a bullet still in flight, the
// simulation), but the label keeps the count the rank was taken from, so the player never
// reads a number of survivors other than the rank the result screen gives.
void GameManager::ShowSurvivorCount() {
    if (gameState == GameState::End) return;
    if (nowSurvivorCount_UIlabel) nowSurvivorCount_UIlabel->SetText(std::to_string(leftSurvivorCount));
}

void GameManager::OpenBlur() {
    if (auto* b = gameCameraBlur.get()) b->OpenBlur();
}

void GameManager::CloseBlur() {
    if (auto* b = gameCameraBlur.get()) b->CloseBlur();
}

}  // namespace brim
