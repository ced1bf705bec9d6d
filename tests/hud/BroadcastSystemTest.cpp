/*
 * Checks the lines the feed posts: their wording, stacking, fading, removal and the copies kept
 * ready for them. The fixture builds the feed with 100 survivors; tests post through the feed or
 * through interfaces found by tag, tick the scene to pass time, and read the list back with Texts
 * and Heights. With no LaterFrames in the scene a line appears within the call, so most tests read
 * it without a tick. Language and survivor count are static and shared by all tests, so they are
 * set before and put back after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "game/hud/BroadcastSystem.h"
#include "game/match/GameManager.h"
#include "game/match/LaterFrames.h"
#include "game/scene/HudAssembly.h"
#include "game/vehicles/CarServices.h"
#include "game/world/WorldServices.h"

namespace brim {
namespace {

using Type = GameBroadcastEventType;

// The feed as the game scene builds it, with the shipped language tables.
class BroadcastSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(11);
        Localization::Load(Localization::DefaultDir());
        Localization::SetLanguage(Localization::kEnglish);
        GameManager::leftSurvivorCount = 100;
        // The callback stores a plain pointer to a component the scene holds, so feed is good only
        // as long as that object lives.
        scene.BuildScene("hud", [&](Scene& s) { feed = &HudAssembly::BuildBroadcastSystem(s, nullptr); });
    }
    // These statics outlive the fixture. Without this a test that ends in Chinese would hand that
    // language to whatever runs next.
    void TearDown() override {
        Localization::SetLanguage(Localization::kEnglish);
        GameManager::leftSurvivorCount = 0;
    }

    void RunFor(double seconds) {
        // The sum of 0.1 steps drifts, so there can be one tick more than expected: ten steps add
        // up to just under 1, and RunFor(1.0) ticks eleven times. Callers that wait for a moment
        // in a line's life leave half a second of margin.
        for (double t = 0; t < seconds; t += 0.1) scene.Tick(0.1);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        // Entries run from oldest to newest. A line whose object was destroyed leaves an empty
        // reference, and the placeholder keeps its place in the list visible.
        for (const auto& line : feed->messageList)
            out.push_back(line ? line->GetComponent<Label>()->text : "<gone>");
        return out;
    }
    std::vector<float> Heights() const {
        std::vector<float> out;
        // Entries are not checked here, so call this only when no listed line has been destroyed.
        for (const auto& line : feed->messageList) out.push_back(line->transform().localPosition().y);
        return out;
    }
    // Lines are children of the feed, and the ready copies are not counted among them.
    std::size_t LinesInScene() const { return feed->gameObject().children().size(); }

    Scene scene;
    BroadcastSystem* feed = nullptr;
};

// Kinds are given as numbers so that values with no text, such as 0, 8 or -1, can be tried too;
// they yield an empty string. Death lines say 99 because the fixture starts at 100.
TEST_F(BroadcastSystemTest, EveryKindReadsInBothLanguages) {
    struct Case {
        int type;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {0, "", ""},
        {1, "1 Survivor been shot，99 Survivors left", "一名幸存者被击毙了，剩余99名"},
        {2, "1 Survivor been blow-up，99 Survivors left", "一名幸存者被炸死了，剩余99名"},
        {3, "1 Survivor been drown，99 Survivors left", "一名幸存者溺水了，剩余99名"},
        {4, "1 Survivor ran into gas，99 Survivors left", "一名幸存者被毒气毒死了，剩余99名"},
        {5, "Somewhere is battling", "某地区正在发生激烈战斗"},
        {6, "Supplies have been drop", "补给品已投放"},
        {7, "Plane crash lots of supplies been drop", "补给飞机坠毁，大量补给品散落"},
        {8, "", ""},
        {9, "", ""},
        {-1, "", ""},
    };
    // The language is read at each call, so switching it between two calls changes the wording
    // without rebuilding anything.
    for (const Case& c : cases) {
        const auto type = static_cast<Type>(c.type);
        Localization::SetLanguage(Localization::kEnglish);
        EXPECT_EQ(BroadcastSystem::CombineContent(type, "somewhere"), c.english) << c.type;
        Localization::SetLanguage(Localization::kChinese);
        EXPECT_EQ(BroadcastSystem::CombineContent(type, "somewhere"), c.chinese) << c.type;
    }
}

TEST_F(BroadcastSystemTest, DeathLinesCountTheSurvivorsLeftAfterTheDeath) {
    // The line is worded before the death is counted, so it subtracts one itself: 100 gives 99,
    // and the last survivor's death gives 0.
    for (int left : {100, 21, 2, 1}) {
        GameManager::leftSurvivorCount = left;
        EXPECT_EQ(BroadcastSystem::CombineContent(Type::SurvivorDrowned, ""),
                  "1 Survivor been drown，" + std::to_string(left - 1) + " Survivors left");
    }
}

// With the frame queue in the scene an event's line comes a frame later (a death's frame
// has enough to do), worded as at the event, and not at all after a reset.
TEST_F(BroadcastSystemTest, AnEventsLineIsWordedAtOnceAndShownInALaterFrameUnlessTheFeedIsReset) {
    scene.CreateObject("Queue").AddComponent<LaterFrames>();
    scene.Tick(0.02);
    feed->AddNewBroadcastMessage(Type::SurvivorBeKilledWithGunDown, "");
    GameManager::leftSurvivorCount = 50;  // the death is reported after its line is posted
    feed->AddNewBroadcastMessage(Type::SurvivorDrowned, "");
    // Plain text does not go through the queue, so it overtakes the two events posted before it.
    feed->AddNewBroadcastMessage("你已进入A地区");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"你已进入A地区"}));
    scene.Tick(0.02);
    // One tick delivers one queued line. It still says 99, worked out from 100 at the post,
    // although the count has since dropped to 50.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"你已进入A地区", "1 Survivor been shot，99 Survivors left"}));
    // The drowning line is still waiting at this point. The three ticks that follow show that the
    // reset drops it instead of letting it appear late.
    FindTaggedApi<BroadcastResetApi>(scene, "BroadcastSystem")->Reset();
    for (int i = 0; i < 3; ++i) scene.Tick(0.02);
    EXPECT_TRUE(feed->messageList.empty());
    GameManager::leftSurvivorCount = 30;
    feed->AddNewBroadcastMessage(Type::SurvivorDrowned, "");
    scene.Tick(0.02);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 Survivor been drown，29 Survivors left"}));
}

TEST_F(BroadcastSystemTest, LinesStackNewestAtTheBottom) {
    feed->AddNewBroadcastMessage(Type::SurvivorBeKilledWithGunDown, "");
    feed->AddNewBroadcastMessage(Type::TheSafetyPointChange, "");
    feed->AddNewBroadcastMessage("你已进入A地区");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 Survivor been shot，99 Survivors left", "", "你已进入A地区"}));
    // Lines are 40 units apart with the newest at 0, so the oldest of three stands at 80. The
    // event without text still takes a slot.
    EXPECT_EQ(Heights(), (std::vector<float>{80, 40, 0}));
    for (const auto& line : feed->messageList) {
        EXPECT_EQ(line->transform().parent(), &feed->transform());
        EXPECT_TRUE(line->activeInHierarchy());
        EXPECT_EQ(line->transform().localScale(), Vector3::one());
    }
}

TEST_F(BroadcastSystemTest, CallersReachTheFeedThroughTheirFaces) {
    FindTaggedApi<CarBroadcastApi>(scene, "BroadcastSystem")->AddNewBroadcastMessage(Type::SurvivorDrowned, "");
    FindTaggedApi<BroadcastFeedApi>(scene, "BroadcastSystem")->AddNewBroadcastMessage("你已进入B地区");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 Survivor been drown，99 Survivors left", "你已进入B地区"}));
}

TEST_F(BroadcastSystemTest, ALineRemovesItselfAfterItsFadeAndTheRestRestack) {
    feed->AddNewBroadcastMessage("first");
    RunFor(3.0);
    feed->AddNewBroadcastMessage("second");
    const float lifetime = HudAssembly::LineShowSeconds + HudAssembly::LineFadeSeconds;
    // The first line is now half a second past its lifetime, while the second, posted three
    // seconds later, has 2.5 seconds left.
    RunFor(lifetime - 3.0 + 0.5);
    // The first line is gone from the scene but stays listed until the next post.
    EXPECT_EQ(LinesInScene(), 1u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"<gone>", "second"}));
    feed->AddNewBroadcastMessage("third");
    // A post clears dead entries before stacking. Otherwise the list would still open with the
    // placeholder.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(Heights(), (std::vector<float>{40, 0}));
}

TEST_F(BroadcastSystemTest, ALineStaysFullyShownUntilItsFadeBegins) {
    feed->AddNewBroadcastMessage("hello");
    RunFor(HudAssembly::LineShowSeconds - 0.5);
    ASSERT_EQ(LinesInScene(), 1u);
    EXPECT_FLOAT_EQ(feed->messageList[0]->GetComponent<Label>()->alpha(), 1.0f);
}

TEST_F(BroadcastSystemTest, ResetDestroysEveryLineIncludingOnesGoneAlready) {
    feed->AddNewBroadcastMessage("old");
    RunFor(HudAssembly::LineShowSeconds + HudAssembly::LineFadeSeconds + 0.5);
    feed->AddNewBroadcastMessage("a");
    feed->AddNewBroadcastMessage("b");
    // The old line has faded, and posting "a" removed its entry, so two remain.
    ASSERT_EQ(feed->messageList.size(), 2u);
    FindTaggedApi<BroadcastResetApi>(scene, "BroadcastSystem")->Reset();
    EXPECT_TRUE(feed->messageList.empty());
    // The list is empty as soon as Reset returns; the objects are looked for only after a tick,
    // when destruction has taken effect.
    scene.Tick(0.1);
    EXPECT_EQ(LinesInScene(), 0u);
    feed->AddNewBroadcastMessage("after");
    EXPECT_EQ(Heights(), (std::vector<float>{0}));
}

TEST_F(BroadcastSystemTest, WelcomePostsNothingAndWelcome1PostsTheGoal) {
    FindTaggedApi<BroadcastSystemApi>(scene, "BroadcastSystem")->Welcome();
    EXPECT_TRUE(feed->messageList.empty());
    feed->Welcome1();
    Localization::SetLanguage(Localization::kChinese);
    feed->Welcome1();
    // The text is fixed when the line is posted, so the first line stays English after the switch.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Goal: Pickup Arms, away from Gas, Become the last Survivor",
                                                 "游戏目标：拾取武器，逃避毒气，成为最后一个幸存者"}));
}

TEST_F(BroadcastSystemTest, LinesComeFromCopiesMadeAtLoadAndAreMadeAgainOneASecondLater) {
    EXPECT_EQ(feed->ReadyLineCount(), BroadcastSystem::ReadyLines);
    EXPECT_EQ(LinesInScene(), 0u);
    // One more line in a frame than there are copies: the last is copied on the spot.
    std::vector<std::string> posted;
    // The bound is inclusive: one post more than there are copies, so the last finds none ready.
    for (std::size_t i = 0; i <= BroadcastSystem::ReadyLines; ++i) {
        posted.push_back("line " + std::to_string(i));
        feed->AddNewBroadcastMessage(posted.back());
    }
    EXPECT_EQ(feed->ReadyLineCount(), 0u);
    EXPECT_EQ(Texts(), posted);
    EXPECT_EQ(LinesInScene(), posted.size());
    for (const auto& line : feed->messageList) EXPECT_TRUE(line->activeInHierarchy());
    // Nothing is copied in the next frames; then one copy a second until all are back.
    auto seconds = [&](double s) {
        // The number of ticks is rounded instead of summing the steps, so one second is exactly
        // ten ticks and the timing below does not drift.
        for (int i = 0; i < static_cast<int>(s / 0.1 + 0.5); ++i) scene.Tick(0.1);
    };
    // Starting half a delay in puts the later checks midway between two copies, at 1.5, 2.5 and so
    // on, where a small timing error cannot change the count.
    seconds(BroadcastSystem::TopUpDelay / 2);
    EXPECT_EQ(feed->ReadyLineCount(), 0u);
    for (std::size_t ready = 1; ready <= BroadcastSystem::ReadyLines; ++ready) {
        seconds(BroadcastSystem::TopUpDelay);
        EXPECT_EQ(feed->ReadyLineCount(), ready);
    }
    // Three more delays would bring three more copies if the count were not capped.
    seconds(3 * BroadcastSystem::TopUpDelay);
    EXPECT_EQ(feed->ReadyLineCount(), BroadcastSystem::ReadyLines);
    // Lines may have faded by now while their entries stay listed, so only living ones are
    // counted.
    const auto shown = std::count_if(feed->messageList.begin(), feed->messageList.end(),
                                     [](const Ref<GameObject>& line) { return static_cast<bool>(line); });
    EXPECT_EQ(LinesInScene(), static_cast<std::size_t>(shown)) << "ready copies are not lines";
}

// A feed added directly as a component has no template to copy. A post must then leave no empty
// entry behind, and clearing the empty list must work too.
TEST(BroadcastSystemNoTemplate, PostingWithoutATemplateShowsNothingAndKeepsGoing) {
    Scene scene;
    BroadcastSystem* feed = nullptr;
    scene.BuildScene("hud", [&](Scene& s) { feed = &s.CreateObject("Feed").AddComponent<BroadcastSystem>(); });
    feed->AddNewBroadcastMessage("lost");
    feed->ClearAll();
    EXPECT_TRUE(feed->messageList.empty());
    EXPECT_TRUE(feed->gameObject().children().empty());
}

}  // namespace
}  // namespace brim
