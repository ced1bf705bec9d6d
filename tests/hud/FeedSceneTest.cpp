// The feed and the driver's voice in the assembled game: wired to the match manager, the
// reset and the districts, fed by the cars' deaths, and the voice heard for the player only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSpace.h"
#include "game/hud/BroadcastSystem.h"
#include "game/hud/PersonSpeak.h"
#include "game/match/GameManager.h"
#include "game/match/GameResetSystem.h"
#include "game/match/MatchDriver.h"
#include "game/vehicles/Car.h"
#include "game/world/DistrictSystem.h"
#include "tests/integration/HeadlessGame.h"

namespace brim {
namespace {

class FeedSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.loaded);
        Localization::Load(Localization::DefaultDir());
        Localization::SetLanguage(Localization::kEnglish);
        feed = scene.FindWithTag("BroadcastSystem")->GetComponent<BroadcastSystem>();
        speak = scene.FindWithTag("PersonSpeak")->GetComponent<PersonSpeak>();
        ASSERT_NE(feed, nullptr);
        ASSERT_NE(speak, nullptr);
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += testkit::HeadlessGame::kFrame) {
            if (done()) return true;
            game.Frame();
        }
        return done();
    }
    GameManager& manager() const { return game.manager(); }
    Car* FindCar(bool isAI) const {
        for (const auto& car : GameResetSystem::cars)
            if (car && !car->beDestroy && car->isAI == isAI) return car.get();
        return nullptr;
    }
    // The voice idle, whatever the match said before.
    void Hush() {
        speak->StopSpeak();
        speak->CancelInvoke();
    }
    std::string LastLine() const {
        if (feed->messageList.empty() || !feed->messageList.back()) return "<none>";
        return feed->messageList.back()->GetComponent<Label>()->text;
    }

    testkit::HeadlessGame game{64};
    Scene& scene = game.scene;
    MatchDriver driver{scene};
    BroadcastSystem* feed = nullptr;
    PersonSpeak* speak = nullptr;
};

TEST_F(FeedSceneTest, TheFeedDrawsOnTheOverlayAndIsHandedToItsCallers) {
    EXPECT_NE(UiSpace::RootOf(feed->gameObject()), nullptr);
    EXPECT_EQ(manager().broadcastSystem.get(), feed);
    auto* reset = scene.Find("GameResetSystem")->GetComponent<GameResetSystem>();
    EXPECT_EQ(reset->broadcastSystem.get(), feed);
    GameObject* districts = scene.Find("DistrictSystem");
    ASSERT_NE(districts, nullptr);
    EXPECT_EQ(districts->GetComponent<DistrictSystem>()->broadcastSystem.get(), feed);
    EXPECT_EQ(speak->voice_Hurt.en.size(), 3u);
    EXPECT_EQ(speak->voice_Kill.zh.size(), 3u);
}

TEST_F(FeedSceneTest, DeathsArePostedAndTheVoiceSpeaksForThePlayerOnly) {
    ASSERT_TRUE(RunUntil([&] { return scene.Find("StartGameButton") != nullptr; }, 30.0));
    ASSERT_TRUE(driver.PressStart());
    ASSERT_TRUE(RunUntil([&] { return FindCar(false) && FindCar(true); }, 20.0));
    Car& player = *FindCar(false);
    Car& computer = *FindCar(true);

    // A computer car hurt by another computer car: nothing said.
    Hush();
    computer.nowHp = 3;
    computer.BeHit(1, manager().myID + 1000);
    EXPECT_FALSE(speak->isSpeaking);

    // The player's car hurt: a hurt line.
    Hush();
    player.nowHp = 50;
    player.BeHit(1, computer.id);
    EXPECT_TRUE(speak->isSpeaking);
    EXPECT_EQ(speak->nowAudioClip.name().find("Voice_Hurt_en_"), 0u) << speak->nowAudioClip.name();

    // The computer car shot dead by the player: a death line with the count after it, and a kill line.
    Hush();
    feed->ClearAll();
    const int left = GameManager::leftSurvivorCount;
    computer.nowHp = 1;
    computer.BeHit(1, manager().myID);
    EXPECT_EQ(GameManager::leftSurvivorCount, left - 1);
    // The line follows the burst by a frame, worded as at the death.
    EXPECT_EQ(LastLine(), "<none>");
    ASSERT_TRUE(RunUntil([&] { return LastLine() != "<none>"; }, 0.1));
    EXPECT_EQ(LastLine(), "1 Survivor been shot，" + std::to_string(left - 1) + " Survivors left");
    EXPECT_EQ(speak->nowAudioClip.name().find("Voice_Kill_en_"), 0u) << speak->nowAudioClip.name();

    // The player's car destroyed: the pending line never plays.
    player.nowHp = 1;
    const int leftAtDeath = GameManager::leftSurvivorCount;
    player.BeHit(2, computer.id);
    EXPECT_FALSE(speak->isSpeaking);
    const std::string line = "1 Survivor been blow-up，" + std::to_string(leftAtDeath - 1) + " Survivors left";
    ASSERT_TRUE(RunUntil([&] { return LastLine() == line; }, 0.1));

    // Back to stand-by: the match reset removes every line of the match.
    ASSERT_TRUE(RunUntil([&] { return scene.Find("GameOverMenu") != nullptr; }, 5.0));
    const std::vector<Ref<GameObject>> lines = feed->messageList;
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(driver.PressContinue());
    ASSERT_TRUE(RunUntil([&] { return GameManager::gameState == GameState::StandBy; }, 5.0));
    RunUntil([] { return false; }, 0.1);
    for (const auto& line : lines) EXPECT_FALSE(line);
    for (const auto& line : feed->messageList) EXPECT_TRUE(std::find(lines.begin(), lines.end(), line) == lines.end());
}

}  // namespace
}  // namespace brim
