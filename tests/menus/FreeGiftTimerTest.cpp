// The free-gift countdown: what the stored gift date leaves, the tick on real time, taking
// a gift, the watchdog that asks again when the date does not come, and a fresh date after
// every pause.
#include <gtest/gtest.h>

#include <climits>
#include <future>
#include <thread>

#include "engine/platform/BackgroundCall.h"
#include "tests/menus/GiftClock.h"

namespace brim::giftkit {
namespace {

// The clock kit is a plain class: the tests with this fixture inherit it, while the table test
// below makes a new one for each case.
class FreeGiftTimerTest : public ::testing::Test, public GiftClockFixture {};

TEST(FreeGiftTimerStart, TheCountdownStartsFromWhatTheStoredGiftDateLeaves) {
    // left is three hours, 10800 seconds, less the time passed, and not below 0. One hour ago
    // gives 10800 - 3600 = 7200, 400000 seconds ago gives 0, and a date 60 seconds ahead gives
    // 10800 + 60 = 10860.
    struct Case {
        const char* what;
        long long lastGiftBefore;  // seconds before the network date
        int left;                  // when the date arrives
        bool readyAtFirstTick;
    } cases[] = {
        {"three hours ago", 10800, 0, true},
        {"long ago", 400000, 0, true},
        {"one hour ago", 3600, 7200, false},
        {"just now", 0, 10800, false},
        {"in the future (clock set back)", -60, 10860, false},
    };
    for (const Case& c : cases) {
        GiftClockFixture f;
        f.LastGiftSecondsBefore(c.lastGiftBefore);
        f.Build();
        f.RunFor(2.0);  // the app has run a while before the date comes
        EXPECT_FALSE(f.timer->getNetworkTimeCompleted) << c.what;
        f.AnswerLatest();
        EXPECT_TRUE(f.timer->getNetworkTimeCompleted) << c.what;
        EXPECT_EQ(f.timer->lastGotDateTime, f.clock.now) << c.what;
        EXPECT_EQ(f.timer->leftSecond, c.left) << c.what;
        EXPECT_FALSE(f.timer->canGetGift) << c.what << ": nothing before the first tick";
        f.Frames(1);
        // The count does not stop at 0: the ready cases go from 0 to -1, and that tick is what
        // sets canGetGift.
        EXPECT_EQ(f.timer->leftSecond, c.left - 1) << c.what << ": the first tick is the next frame";
        EXPECT_EQ(f.timer->canGetGift, c.readyAtFirstTick) << c.what;
    }
}

TEST_F(FreeGiftTimerTest, ItTicksOncePerRealSecondWhileTheGameClockStandsStill) {
    LastGiftSecondsBefore(3600);
    Build();
    RunFor(2.0);
    AnswerLatest();
    scene.time().timeScale = 0.0f;
    RunFor(10.0);
    // The first tick falls on the next frame and the others follow a second apart, so ten seconds
    // hold ten ticks and leave 7190.
    EXPECT_EQ(timer->leftSecond, 7200 - 10);
}

TEST_F(FreeGiftTimerTest, AnUnreadableStoredDateMakesTheGiftReady) {
    // Text that cannot be read as a date must lead to a ready gift, not to a full wait or a
    // countdown that never starts.
    PlayerInformation::SetFreeGiftTime("not a date");
    Build();
    RunFor(2.0);
    AnswerLatest();
    Frames(1);
    EXPECT_TRUE(timer->canGetGift);
}

TEST_F(FreeGiftTimerTest, TheNoDateOfYearOneMakesTheFirstGiftReady) {
    clock.now = DateTime::MinValue();
    Build();
    RunFor(2.0);
    AnswerLatest();
    // 0 is enough here: as the table test shows, the next tick then makes the gift ready.
    EXPECT_EQ(timer->leftSecond, 0) << "the passed time saturates and the remainder wraps below 0";
}

TEST_F(FreeGiftTimerTest, TakingTheGiftStoresItsDateAndStartsThreeHoursAgain) {
    LastGiftSecondsBefore(10800);
    Build();
    RunFor(2.0);
    AnswerLatest();
    RunFor(5.0);  // ready, and counting on below 0
    ASSERT_TRUE(timer->canGetGift);
    // The last gift was exactly three hours before the network date, so the overrun below 0 is
    // also the time since that date arrived. clock.now stands still during RunFor, which is why
    // the stored date must be clock.now plus the overrun.
    const int over = -timer->leftSecond;
    ASSERT_GT(over, 0);
    timer->CalculateTheLastGotFreeGiftDateTime();
    EXPECT_EQ(PlayerInformation::TheLastGotFreeGiftDateTime(), clock.now.AddSeconds(over).ToString());
    EXPECT_EQ(store->GetString("TheLastGotFreeGiftDateTime"), clock.now.AddSeconds(over).ToString());
    EXPECT_EQ(timer->leftSecond, 10800);
    EXPECT_FALSE(timer->canGetGift) << "at once, so a second tap cannot take it again";
    RunFor(1.0);
    EXPECT_EQ(timer->leftSecond, 10799);
    EXPECT_FALSE(timer->canGetGift);
}

TEST_F(FreeGiftTimerTest, WhenTheDateDoesNotComeTheWatchdogAsksAgainEveryMinute) {
    LastGiftSecondsBefore(3600);
    Build();
    Frames(1);
    ASSERT_EQ(worker.calls.size(), 1u);
    RunFor(59.0);
    EXPECT_EQ(worker.calls.size(), 1u) << "not before a minute of game time";
    // 59 + 1.5 takes the wait just past the minute.
    RunFor(1.5);
    ASSERT_EQ(worker.calls.size(), 2u);
    RunFor(60.0);
    ASSERT_EQ(worker.calls.size(), 3u) << "and again, without limit";

    // The abandoned fetches answer late: nothing of theirs is taken in.
    clock.now = DateTime(2020, 1, 1);
    // Calls 0 and 1 are the ones the watchdog gave up on; call 2 is still awaited. The date set
    // above is years off, so taking it in would spoil the countdown checked below.
    worker.Run(0);
    worker.Run(1);
    Frames(2);
    EXPECT_FALSE(timer->getNetworkTimeCompleted);
    EXPECT_FALSE(timer->startTimeBackwards);

    clock.now = DateTime(2026, 3, 14, 12, 0, 0);
    AnswerLatest();
    EXPECT_TRUE(timer->getNetworkTimeCompleted);
    EXPECT_EQ(timer->leftSecond, 7200);
    // Twice the watchdog's interval, so one still running would have asked again.
    RunFor(120.0);
    EXPECT_EQ(worker.calls.size(), 3u) << "a fetch that came keeps its result";
}

TEST_F(FreeGiftTimerTest, EveryPauseAndResumeAsksForTheDateAgain) {
    LastGiftSecondsBefore(10800);
    Build();
    RunFor(2.0);
    AnswerLatest();
    RunFor(2.0);
    ASSERT_TRUE(timer->canGetGift);
    platform.Push(InputEvent::Of(InputEvent::Type::Pause));
    platform.PumpEvents();
    Frames(1);
    EXPECT_EQ(worker.calls.size(), 2u);
    EXPECT_FALSE(timer->canGetGift) << "while fetching, no gift";
    EXPECT_FALSE(timer->getNetworkTimeCompleted);
    platform.Push(InputEvent::Of(InputEvent::Type::Resume));
    platform.PumpEvents();
    Frames(1);
    ASSERT_EQ(worker.calls.size(), 3u);
    // Ten minutes later 11400 seconds have passed since the gift, which is over 10800, so the
    // remainder is held at 0.
    clock.now = clock.now.AddSeconds(600);
    AnswerLatest();
    EXPECT_EQ(timer->leftSecond, 0);
}

TEST(BackgroundCallTest, AThreadDeliversItsValueToThePoll) {
    ThreadWorker worker;
    std::promise<void> release;
    // A std::future can only be moved; share() gives one that the lambda can capture by copy.
    auto gate = release.get_future().share();
    auto call = BackgroundCall<int>::Start(worker, [gate] {
        // Holds the worker back until set_value, so the first Take finds nothing whatever the
        // timing of the threads.
        gate.wait();
        return 42;
    });
    EXPECT_FALSE(call.Take().has_value()) << "the call is still blocked";
    release.set_value();
    std::optional<int> got;
    while (!(got = call.Take())) std::this_thread::yield();
    EXPECT_EQ(*got, 42);
    EXPECT_FALSE(call.running());
    EXPECT_FALSE(call.Take().has_value()) << "a value is taken once";
}

TEST(BackgroundCallTest, AnAbandonedCallFinishesIntoNothing) {
    ThreadWorker worker;
    std::promise<void> release, finished;
    auto gate = release.get_future().share();
    auto done = finished.get_future();
    auto call = BackgroundCall<std::string>::Start(worker, [gate, &finished] {
        gate.wait();
        finished.set_value();
        return std::string(1000, 'x');
    });
    call.Abandon();
    EXPECT_FALSE(call.Take().has_value());
    release.set_value();
    // The lambda uses finished by reference, so the test may not return before the call has got
    // that far.
    done.wait();
}

TEST(BackgroundCallTest, TheDeferredFormRunsTheCallAtTheFirstPoll) {
    DeferredWorker worker;
    int runs = 0;
    auto call = BackgroundCall<int>::Start(worker, [&runs] { return ++runs; });
    EXPECT_EQ(runs, 0) << "Start returns before the call runs";
    EXPECT_EQ(call.Take(), std::optional<int>(1));
    auto dropped = BackgroundCall<int>::Start(worker, [&runs] { return ++runs; });
    dropped.Abandon();
    // Nobody polls the dropped call, so it is run here, taking runs from 1 to 2.
    worker.RunDeferred();
    EXPECT_EQ(runs, 2) << "an abandoned call still runs once, into nothing";
}

}  // namespace
}  // namespace brim::giftkit
