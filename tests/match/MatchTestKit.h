#pragma once
// The game scene as GameScene builds it, with test doubles standing in for the subsystems
// the match spine calls. Every double writes "<Class>.<Operation>" into one journal, so a
// test reads the order of calls across subsystems.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/SqliteStore.h"
#include "game/match/GameInitialize.h"
#include "game/match/GameManager.h"
#include "game/match/MatchDriver.h"
#include "game/match/MatchServices.h"
#include "game/match/PlayerInformation.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GameWinMenu.h"
#include "game/scene/GameScene.h"

namespace brim::matchkit {

using Journal = std::vector<std::string>;

// One component standing in for every subsystem the manager and start-up call.
class Subsystems : public Behaviour<Subsystems>,
                   public GameResetSystemApi,
                   public PlayerCreaterApi,
                   public PlayerCarApi,
                   public PoisonGasApi,
                   public HelicopterApi,
                   public BroadcastSystemApi,
                   public GameTutorialApi,
                   public CloudSystemApi,
                   public AmbientSystemApi,
                   public RateWindowApi,
                   public GameBGMApi,
                   public CameraBlurApi,
                   public GameOptionsMenuApi,
                   public FreeGiftTimerApi,
                   public AdLayerApi {
public:
    Journal* journal = nullptr;
    Ref<GameManager> gameManager;
    // Like the real reset system at the end of its chain: the map is ready at once.
    bool mapReadyAtOnce = true;
    // Answers of IsShow in turn; false once they run out.
    std::deque<bool> rateAnswers;
    bool networkTimeCompleted = false;
    DateTime lastGotDateTime;
    int rateAsked = 0;

    void RandomMapAndShow() override {
        Note("GameResetSystem.RandomMapAndShow");
        if (mapReadyAtOnce) MapReady();
    }
    void MapReady() {
        gameManager->DestroyLogo();
        gameManager->StartGameButtonOpen();
    }
    void ActiveAll() override { Note("GameResetSystem.ActiveAll"); }
    void ResetAll() override { Note("GameResetSystem.ResetAll"); }
    void ActivePlayerControl() override { Note("PlayerCreater.ActivePlayerControl"); }
    PlayerCarApi* NowCar() override { return this; }
    void Win() override { Note("Car.Win"); }
    std::string_view EndCause() const override { return "victory"; }
    std::string_view ModelName() const override { return "TestCar"; }
    void Pause() override { Note("PoisonGas.Pause"); }
    void Active() override { Note("Helicopter.Active"); }
    void Welcome() override { Note("BroadcastSystem.Welcome"); }
    void CheckTutorialWasFinished() override { Note("GameTutorial.CheckTutorialWasFinished"); }
    void PersetCloud() override { Note("CloudSystem.PersetCloud"); }
    void RandomAmbientlLight() override { Note("AmbientSystem.RandomAmbientlLight"); }
    bool IsShow() override {
        Note("RateWindow.IsShow");
        ++rateAsked;
        if (rateAnswers.empty()) return false;
        const bool answer = rateAnswers.front();
        rateAnswers.pop_front();
        return answer;
    }
    void OpenMenu() override { Note("RateWindow.OpenMenu"); }
    void PlayGameBGM() override { Note("GameBGM.PlayGameBGM"); }
    void PlayMenuBGM() override { Note("GameBGM.PlayMenuBGM"); }
    void OpenBlur() override { Note("GameCamera.OpenBlur"); }
    void CloseBlur() override { Note("GameCamera.CloseBlur"); }
    void OpenBGM() override { Note("GameOptionsMenu.OpenBGM"); }
    void CloseBGM() override { Note("GameOptionsMenu.CloseBGM"); }
    void OpenCloseFitShadows() override { Note("GameOptionsMenu.OpenCloseFitShadows"); }
    void CloseShadows() override { Note("GameOptionsMenu.CloseShadows"); }
    bool NetworkTimeCompleted() const override { return networkTimeCompleted; }
    DateTime LastGotDateTime() const override { return lastGotDateTime; }
    void ShowAds(int position) override { Note("AD.ShowAds(" + std::to_string(position) + ")"); }
    void ShowVideo(int adIndex, std::function<void()>) override {
        Note("AD.ShowVideo(" + std::to_string(adIndex) + ")");
    }
    bool HasVideoAD() const override { return true; }

    void Note(std::string entry) {
        if (journal) journal->push_back(std::move(entry));
    }
};

// The ranking client on the "GameNetwork" object: its routine only notes that it ran.
class RankingClient : public Behaviour<RankingClient>, public GameNetworkApi {
public:
    Journal* journal = nullptr;
    Routine GetNewID() override {
        journal->push_back("GameNetwork.GetNewID");
        co_await NextFrame();
    }
};

// The process-wide options, provided to the scene as a service.
class Options : public GameOptionsApi {
public:
    Journal* journal = nullptr;
    int bgm = 1;
    int shadow = 1;
    void Initialize() override { journal->push_back("GameOptions.Initialize"); }
    int BGM() const override { return bgm; }
    int Shadow() const override { return shadow; }
};

inline AudioClip Clip(std::string name) {
    return AudioClip::FromSamples(std::move(name), std::vector<std::int16_t>(4410, 100), 1, 44100);
}

// Index of an entry, or -1; `from` skips earlier entries.
inline long IndexOf(const Journal& j, std::string_view entry, long from = 0) {
    auto it = std::find(j.begin() + from, j.end(), entry);
    return it == j.end() ? -1 : static_cast<long>(it - j.begin());
}

inline long Count(const Journal& j, std::string_view entry) {
    return static_cast<long>(std::count(j.begin(), j.end(), entry));
}

// The sources of the one-shot sounds playing now.
inline std::vector<AudioSource*> OneShots(Scene& scene) {
    std::vector<AudioSource*> out;
    for (const auto& root : scene.roots())
        if (root->name == "One shot audio")
            if (auto* s = root->GetComponent<AudioSource>()) out.push_back(s);
    return out;
}

// The game scene with doubles, an in-memory store and a fresh profile.
class MatchFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        Random::Seed(6);
        GameManager::gameState = GameState::StandBy;
        GameManager::leftSurvivorCount = 0;
        GameManager::liveSurvivorCount = 0;
        PlayerInformation::ForgetLoadedDatas();
        store = SqliteStore::OpenInMemory(warnings);
        ASSERT_NE(store, nullptr);
        PrepareStore(*store);
        scene.Provide<KeyValueStore>(store.get());
        options.journal = &journal;
        if (!RealOptions()) scene.Provide<GameOptionsApi>(&options);
        scene.BuildScene(GameScene::Name, [this](Scene& s) {
            GameScene::Build(s);
            gm = s.FindWithTag("GameManager")->GetComponent<GameManager>();
            subsystems = &s.CreateObject("Subsystems").AddComponent<Subsystems>();
            subsystems->journal = &journal;
            subsystems->gameManager = gm;
            WireDoubles();
            // The double takes the tag over from the real ranking client.
            s.FindWithTag("GameNetwork")->SetTag("Untagged");
            GameObject& rankingObj = s.CreateObject("RankingDouble");
            rankingObj.SetTag("GameNetwork");
            ranking = &rankingObj.AddComponent<RankingClient>();
            ranking->journal = &journal;
        });
    }

    void TearDown() override {
        PlayerInformation::SetStore(nullptr);
        PlayerInformation::ForgetLoadedDatas();
        GameManager::gameState = GameState::StandBy;
    }

    // The scene's own options and options screen instead of the doubles.
    virtual bool RealOptions() const { return false; }
    // Store contents before the scene starts (a returning player, say).
    virtual void PrepareStore(KeyValueStore& s) { s.SetString("NetworkID", "player-6"); }

    void WireDoubles() {
        Subsystems* d = subsystems;
        gm->gameCameraBlur = d;
        gm->playerCreater = d;
        gm->gameResetSystem = d;
        gm->gameBGM = d;
        gm->poisonGas = d;
        gm->gameTutorial = d;
        gm->broadcastSystem = d;
        gm->helicopter = d;
        gm->ambientSystem = d;
        gm->cloudSystem = d;
        gm->rateWindow = d;
        gm->gameOverSound = Clip("gameOver");
        gm->getMoneySound = Clip("getMoney");
        gm->gameMainMenu->ad = d;
        gm->gameWinMenu->ad = d;
        gm->gameOverMenu->ad = d;
        auto* init = gm->gameObject().GetComponent<GameInitialize>();
        if (!RealOptions()) init->gameOptionsMenu = d;
        init->freeGiftTimer = d;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }
    // Real seconds of frames.
    void RunFor(double seconds) { driver.Run(seconds, kFrame); }
    // Launch to a ready stand-by, then the start control.
    void StartMatch() {
        RunFor(1.1);
        ASSERT_TRUE(driver.PressStart());
    }
    // Waits for the win screen to offer its control, then presses it.
    bool LeaveWinScreen() {
        bool pressed = false;
        Until([&] { return pressed = pressed || driver.PressWinContinue(); }, 15.0);
        return pressed;
    }
    bool Shown(const char* screen) {
        GameObject* obj = scene.Find(screen);
        return obj != nullptr && obj->activeInHierarchy();
    }
    // Frames until `done` holds (at most `maxReal` real seconds): the game and real time taken.
    struct Took {
        double game = 0.0;
        double real = 0.0;
        bool happened = false;
    };
    Took Until(const std::function<bool()>& done, double maxReal = 10.0) {
        const double g0 = scene.time().time;
        const double r0 = scene.time().unscaledTime;
        while (!done() && scene.time().unscaledTime - r0 < maxReal) scene.Tick(kFrame);
        return {scene.time().time - g0, scene.time().unscaledTime - r0, done()};
    }
    float TimeScale() { return scene.time().timeScale; }
    float FixedStep() { return scene.time().fixedDeltaTime; }

    Journal journal;  // before the scene: tearing it down may still write
    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store;
    Options options;
    Scene scene;
    MatchDriver driver{scene};
    GameManager* gm = nullptr;
    Subsystems* subsystems = nullptr;
    RankingClient* ranking = nullptr;
};

}  // namespace brim::matchkit
