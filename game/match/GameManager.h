#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/GameItemType.h"
#include "game/match/GameState.h"
#include "game/match/MatchServices.h"
#include "game/match/ServiceRef.h"
#include "game/match/WeaponType.h"

namespace brim {

class GameCamera;
class GameMainMenu;
class GameOverMenu;
class GamePlayingMenu;
class GameWinMenu;
class Label;

// The match manager (tag "GameManager"): starts, pauses, resumes and ends a match, counts
// survivors and their ids, keeps the match's score, time, kills and coins, and takes the
// game back to stand-by. Every delay runs on the scaled game clock.
class GameManager : public Behaviour<GameManager> {
public:
    static constexpr int MatchSurvivors = 100;
    static constexpr int WinBonus = 300;
    // The rating prompt is offered only after a match ranked this or better.
    static constexpr int RateWindowWorstRank = 80;
    static constexpr float NormalFixedDeltaTime = 0.02f;
    static constexpr float CloseUpTimeScale = 0.25f;

    static inline GameState gameState = GameState::StandBy;
    static inline int leftSurvivorCount = 0;
    static inline int liveSurvivorCount = 0;

    int gameScore = 0;
    int getMoney = 0;
    // The clocks are doubles here, so the start keeps full precision in long sessions.
    double gameStartTime = 0.0;
    std::string gamePassTime;
    int playerKills = 0;
    int idIndex = 0;
    int myID = 0;

    Ref<GameObject> logo;
    Ref<GameMainMenu> gameMainMenu;
    Ref<GamePlayingMenu> gamePlayingMenu;
    Ref<GameObject> gameResumeMenu;
    Ref<GameOverMenu> gameOverMenu;
    Ref<GameWinMenu> gameWinMenu;
    Ref<Label> nowSurvivorCount_UIlabel;
    Ref<GameCamera> gameCamera;
    ServiceRef<CameraBlurApi> gameCameraBlur;
    ServiceRef<PlayerCreaterApi> playerCreater;
    ServiceRef<GameResetSystemApi> gameResetSystem;
    ServiceRef<GameBGMApi> gameBGM;
    ServiceRef<PoisonGasApi> poisonGas;
    ServiceRef<GameTutorialApi> gameTutorial;
    ServiceRef<BroadcastSystemApi> broadcastSystem;
    ServiceRef<HelicopterApi> helicopter;
    ServiceRef<AmbientSystemApi> ambientSystem;
    ServiceRef<CloudSystemApi> cloudSystem;
    ServiceRef<RateWindowApi> rateWindow;
    AudioClip gameOverSound;
    AudioClip getMoneySound;

    void Start() override;

    int GetID(bool isMine);
    bool IsMyID(int id) const { return id == myID; }
    void SurvivorDie(bool isPlayerDie);
    void SurvivorDie_Simulation();
    // The kill and its coins count at once; the coins' hand-over to the store, their label
    // and their chime follow in later frames (LaterFrames), out of the kill's own frame.
    void PlayerKill();
    void GetItem(GameItemType gameItemType, WeaponType weaponType);
    void WeaponReloading();
    void HideWeaponReloadingUI();
    void ShowWarning_LeaveThePoisonGas();
    void HideWarning_LeaveThePoisonGas();
    void WinAddMoney();
    void PlayGetMoneySound();
    void ShowKillReward();
    void DestroyLogo();
    void StartGameButtonOpen();
    void GameStart();
    void GamePause();
    void GameResume();
    void Win2();
    void ResetGame();
    void RandomBornPoint();

    void Win();
    void GameOver();
    void GameOver2();
    void CalculateScoreAndTime();
    void SetTheBestSurviveScore();
    void SetSurviveQuantity();
    void SetTotalKillsQuantity();
    void CloseUpTimeStart();
    void CloseUpTimeCancel();
    void PlayGameOverSound();

private:
    void ShowSurvivorCount();
    void FillGameOverMenu();
    void OpenBlur();
    void CloseBlur();
};

}  // namespace brim
