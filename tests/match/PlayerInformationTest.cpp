/*
 * Checks the static player profile against a real SQLite file: what loading makes of absent, wrong
 * or out-of-range values, what each setter clamps or ignores, and what ends up on disk. The
 * profile's fields are process-wide, so the fixture forgets them around each test and hands them a
 * store it owns in a temporary directory. A typical test seeds the store, forgets the fields,
 * loads, makes a change, then reopens the file so that the final reads come from disk and not from
 * the old handle. The same table of changes is run twice, once in this process and once in forked
 * children that kill themselves, to show that a change is durable without an orderly shutdown.
 */
#include "game/match/PlayerInformation.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/SqliteStore.h"

namespace fs = std::filesystem;

namespace brim {
namespace {

using P = PlayerInformation;

// The ownership text has one character per car slot, '1' for owned: slot 0 followed by 39 unowned
// slots makes 40 characters.
const std::string kDefaultOwnCars = "1" + std::string(39, '0');

using TempDir = brim::testkit::TempDir;

// Owns the store while the profile holds only a raw pointer to it, so the pointer has to be
// cleared or replaced whenever store_ is about to go away.
class PlayerInformationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The profile is static, so values left by an earlier test in the same process would
        // otherwise make LoadGameDatas return early.
        P::ForgetLoadedDatas();
        Open();
    }
    void TearDown() override {
        // Detached here because store_ is destroyed with the fixture right after, and the static
        // pointer would be left dangling.
        P::SetStore(nullptr);
        P::ForgetLoadedDatas();
    }
    void Open() {
        store_ = SqliteStore::Open(file_, warnings_);
        // A failed ASSERT leaves only this function, so callers must check for the fatal failure
        // themselves; the REOPEN and RESTART macros do that.
        ASSERT_NE(store_, nullptr) << warnings_.str();
        P::SetStore(store_.get());
    }
    // Drops the store without flushing, as a killed process would, and opens the file again.
    void Reopen() {
        // The profile lets go of the old store before it is destroyed, and the old handle is gone
        // before Open makes a new one on the same file.
        P::SetStore(nullptr);
        store_.reset();
        Open();
    }
    // A fresh process: the fields forgotten, the file reopened, the profile loaded.
    void Restart() {
        Reopen();
        // The fields must be forgotten before loading, because a profile that is already loaded
        // ignores a second load and would show its old values instead of the file's.
        P::ForgetLoadedDatas();
        P::LoadGameDatas();
    }

    // Declaration order matters: file_ is built from dir_, and store_ comes last so that it is
    // destroyed before the stream and the directory it was opened with.
    TempDir dir_{"profile"};
    fs::path file_ = dir_.path() / "prefs.db";
    std::ostringstream warnings_;
    std::unique_ptr<SqliteStore> store_;
};

// A fatal failure inside a helper does not stop the test that called it. These wrappers do, so a
// test does not go on to dereference a null store_.
#define REOPEN() ASSERT_NO_FATAL_FAILURE(Reopen())
#define RESTART() ASSERT_NO_FATAL_FAILURE(Restart())

// An empty file stands for a new player. The defaults must come from loading alone, and apart from
// the balance they must not be written, so a key's absence still means that it was never set.
TEST_F(PlayerInformationTest, FirstLaunchGivesTheDefaults) {
    P::LoadGameDatas();
    EXPECT_TRUE(P::wasLoadedDatas);
    EXPECT_EQ(P::Money(), 0);
    EXPECT_EQ(P::ownCars, kDefaultOwnCars);
    EXPECT_EQ(P::usingCarIndex, 0);
    EXPECT_EQ(P::usingCarColor, CarColor::Red);
    EXPECT_EQ(P::theBestSurviveScore, 100);
    EXPECT_EQ(P::surviveQuantity, 0);
    EXPECT_EQ(P::weekSurviveQuantity, 0);
    EXPECT_EQ(P::totalKillsQuantity, 0);
    EXPECT_EQ(P::TheLastGotFreeGiftDateTime(), "01/01/2016 00:00:00");
    EXPECT_EQ(P::nextFreeGiftNeedSecond, 10800);
    EXPECT_FALSE(P::wasTutorialFinished);
    EXPECT_EQ(P::playerNetworkID, "");  // read on first use, not at load
    EXPECT_EQ(P::GetPlayerNetworkID(), "");
    // Loading writes the balance back at once; nothing else is written.
    REOPEN();
    // HasKey is asked after the reopen, so it reports what reached the file.
    EXPECT_TRUE(store_->HasKey("Money"));
    for (const char* key : {"OwnCars", "UsingCarIndex", "UsingCarColor", "TheBestSurviveScore", "SurviveQuantity",
                            "WeekSurviveQuantity", "TotalKillsQuantity", "TheLastGotFreeGiftDateTime",
                            "TutorialFinished", "LastMondayDateTime"}) {
        EXPECT_FALSE(store_->HasKey(key)) << key;
    }
}

// Uses values away from the defaults, several at the edge of their range: slot 39 is the last car
// and 5 the highest colour.
TEST_F(PlayerInformationTest, LoadsOncePerProcessAndReadsStoredValues) {
    store_->SetInt("Money", 750);
    store_->SetString("OwnCars", "1100000000000000000000000000000000000001");
    store_->SetInt("UsingCarIndex", 39);
    store_->SetInt("UsingCarColor", 5);
    store_->SetInt("TheBestSurviveScore", 3);
    store_->SetInt("SurviveQuantity", 12);
    store_->SetInt("WeekSurviveQuantity", 2);
    store_->SetInt("TotalKillsQuantity", 345);
    store_->SetString("TheLastGotFreeGiftDateTime", "12/22/2026 21:00:00");
    store_->SetInt("TutorialFinished", 7);  // any non-zero is finished
    // There is no stored key for this field, so loading has to put it back to 10800 whatever it
    // held before.
    P::nextFreeGiftNeedSecond = 5;
    P::LoadGameDatas();
    EXPECT_EQ(P::Money(), 750);
    EXPECT_EQ(P::ownCars, "1100000000000000000000000000000000000001");
    EXPECT_EQ(P::usingCarIndex, 39);
    EXPECT_EQ(P::usingCarColor, CarColor::Green);
    EXPECT_EQ(P::theBestSurviveScore, 3);
    EXPECT_EQ(P::surviveQuantity, 12);
    EXPECT_EQ(P::weekSurviveQuantity, 2);
    EXPECT_EQ(P::totalKillsQuantity, 345);
    EXPECT_EQ(P::TheLastGotFreeGiftDateTime(), "12/22/2026 21:00:00");
    EXPECT_TRUE(P::wasTutorialFinished);
    EXPECT_EQ(P::nextFreeGiftNeedSecond, 10800);

    // The store now says 1, but wasLoadedDatas is set, so the second load reads nothing and the
    // balance stays 750.
    store_->SetInt("Money", 1);
    P::LoadGameDatas();
    EXPECT_EQ(P::Money(), 750);
}

// With no store the setters still have to update the fields in memory. Loading must leave
// wasLoadedDatas false, or the later load with a real store would be skipped.
TEST_F(PlayerInformationTest, WithoutAStoreNothingCrashesAndLoadingWaitsForOne) {
    P::SetStore(nullptr);
    P::LoadGameDatas();
    EXPECT_FALSE(P::wasLoadedDatas);
    P::SetMoney(40);
    P::BuyCar(2);
    P::ChooseCar(2, CarColor::Blue);
    P::AddSurviveQuantity(1);
    P::AddTotalKillsQuantity(3);
    P::SetTheBestSurviveScore(9);
    P::SetFreeGiftTime("12/22/2026 21:00:00");
    P::TutorialFinish();
    P::SetPlayerNetworkID("77");
    // No earlier Monday can be read without a store, so this counts as a first check and leaves
    // the week count at 1.
    P::SetLastMondayDateTime(DateTime(2026, 12, 22));
    EXPECT_EQ(P::Money(), 40);
    EXPECT_EQ(P::ownCars[2], '1');
    EXPECT_EQ(P::usingCarIndex, 2);
    EXPECT_EQ(P::surviveQuantity, 1);
    EXPECT_EQ(P::weekSurviveQuantity, 1);
    EXPECT_EQ(P::GetPlayerNetworkID(), "77");

    // Clears the 40 set above, so the 5 read below can only have come from the store.
    P::ForgetLoadedDatas();
    P::SetStore(store_.get());
    store_->SetInt("Money", 5);
    P::LoadGameDatas();
    EXPECT_TRUE(P::wasLoadedDatas);
    EXPECT_EQ(P::Money(), 5);
}

// The field holds the balance in masked form, while the store holds the ordinary integer. Both
// ends of the non-negative range go through.
TEST_F(PlayerInformationTest, MoneyRoundTripsThroughItsMaskAndStoresThePlainNumber) {
    P::LoadGameDatas();
    for (int v : {0, 1, 300, 123456789, INT_MAX}) {
        P::SetMoney(v);
        EXPECT_EQ(P::Money(), v);
        // The fallback 42 is not among the tested values, so a missing key cannot pass for a
        // stored balance.
        EXPECT_EQ(store_->GetInt("Money", 42), v);
    }
}

// Negative balances are raised to 0 on load and sums stop at INT_MAX. For example, INT_MIN loads
// as 0 and adding 3 gives 3, while INT_MAX - 5 plus 100 stays at INT_MAX instead of overflowing.
TEST_F(PlayerInformationTest, TheBalanceNeitherWrapsNorGoesNegative) {
    struct Case { const char* name; int start, add, expected; };
    const Case cases[] = {
        {"a coin onto the largest balance", INT_MAX, 1, INT_MAX},
        {"a bonus past the largest balance", INT_MAX - 5, 100, INT_MAX},
        {"an ordinary coin", 41, 1, 42},
        {"a negative balance stored", -1, 0, 0},
        {"the most negative balance stored", INT_MIN, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_->SetInt("Money", c.start);
        store_->Flush();
        // Without this the second case would keep the first case's balance, since loading happens
        // once until the fields are forgotten.
        P::ForgetLoadedDatas();
        P::LoadGameDatas();
        P::AddMoney(c.add);
        EXPECT_EQ(P::Money(), c.expected);
        REOPEN();
        // The fallback -7 equals no expected balance, so a lost write shows up as a mismatch.
        EXPECT_EQ(store_->GetInt("Money", -7), c.expected);
    }
}

TEST_F(PlayerInformationTest, BuyCarMarksOneSlotAndKeepsFortyCharacters) {
    P::LoadGameDatas();
    P::BuyCar(5);
    std::string expected = kDefaultOwnCars;
    expected[5] = '1';
    EXPECT_EQ(P::ownCars, expected);
    // Buying an owned car again must change nothing: the slot is set to '1', not toggled or
    // appended.
    P::BuyCar(5);
    P::BuyCar(39);
    expected[39] = '1';
    EXPECT_EQ(P::ownCars, expected);
    REOPEN();
    EXPECT_EQ(store_->GetString("OwnCars"), expected);

    // Callers never pass these; they must not grow or shift the text.
    for (int bad : {-1, 40, 1000, INT_MIN}) {
        P::BuyCar(bad);
        EXPECT_EQ(P::ownCars, expected) << bad;
    }
    EXPECT_EQ(store_->GetString("OwnCars"), expected);
}

// Slots run from 0 to 39 and colours from 0 to 5, so 40 and 6 are the first values past the end.
// Each bad call pairs one invalid argument with a valid one that differs from the current choice,
// so applying just half of a call would show: ChooseCar(4, 6) must not move the index from 3 to 4.
TEST_F(PlayerInformationTest, ChooseCarIgnoresSlotsAndColoursThatDoNotExist) {
    P::LoadGameDatas();
    P::ChooseCar(3, CarColor::Black);
    P::ChooseCar(40, CarColor::White);
    P::ChooseCar(-1, CarColor::White);
    P::ChooseCar(4, static_cast<CarColor>(6));
    EXPECT_EQ(P::usingCarIndex, 3);
    EXPECT_EQ(P::usingCarColor, CarColor::Black);
    REOPEN();
    EXPECT_EQ(store_->GetInt("UsingCarIndex", -1), 3);
    EXPECT_EQ(store_->GetInt("UsingCarColor", -1), 3);
}

// A lower score is the better rank here only as far as the bound goes: anything under 1 is stored
// as 1, so 0, -5 and INT_MIN all give 1, while 37 passes through unchanged.
TEST_F(PlayerInformationTest, BestSurviveScoreIsNeverBelowOne) {
    P::LoadGameDatas();
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {INT_MIN, 1}, {1, 1}, {37, 37}, {100, 100}};
    for (const auto& [score, stored] : cases) {
        P::SetTheBestSurviveScore(score);
        EXPECT_EQ(P::theBestSurviveScore, stored) << score;
        REOPEN();
        EXPECT_EQ(store_->GetInt("TheBestSurviveScore", -1), stored) << score;
    }
}

// One call to AddSurviveQuantity raises the lifetime and the weekly count together, so two wins
// leave both at 2.
TEST_F(PlayerInformationTest, WinningRaisesBothCountsAndCountsDoNotOverflow) {
    P::LoadGameDatas();
    P::AddSurviveQuantity(1);
    P::AddSurviveQuantity(1);
    EXPECT_EQ(P::surviveQuantity, 2);
    EXPECT_EQ(P::weekSurviveQuantity, 2);
    REOPEN();
    EXPECT_EQ(store_->GetInt("SurviveQuantity"), 2);
    EXPECT_EQ(store_->GetInt("WeekSurviveQuantity"), 2);

    // The total is already at INT_MAX when 5 more are added, so it has to stop there instead of
    // wrapping to a negative number.
    P::AddTotalKillsQuantity(INT_MAX);
    P::AddTotalKillsQuantity(5);
    EXPECT_EQ(P::totalKillsQuantity, INT_MAX);
}

// The "/" separates rows in the ranking server's replies, so an id holding one
// is never used, and the store is cleaned on the next read.
TEST_F(PlayerInformationTest, AnIdWithASlashIsNeverUsed) {
    // Follows an id through two stages. Setting "a/b" leaves the field empty but writes "a/b" to
    // disk; the next GetPlayerNetworkID returns an empty id and overwrites the stored text with an
    // empty one.
    struct Case {
        const char* id;
        const char* used;
    };
    const Case cases[] = {{"12345", "12345"}, {"a/b", ""}, {"/", ""}, {"abc/", ""}, {"/abc", ""}};
    for (const auto& c : cases) {
        P::ForgetLoadedDatas();
        P::SetPlayerNetworkID(c.id);
        EXPECT_EQ(P::playerNetworkID, c.used) << c.id;
        REOPEN();
        EXPECT_EQ(store_->GetString("NetworkID"), c.id) << "stored as given";
        // Empties the field again so that the getter has to go to the store, which is where the
        // clean-up happens.
        P::ForgetLoadedDatas();
        EXPECT_EQ(P::GetPlayerNetworkID(), c.used) << c.id;
        REOPEN();
        // The "?" fallback tells a key holding an empty text from a key that is gone: the clean-up
        // overwrites the id and does not delete the key.
        EXPECT_EQ(store_->GetString("NetworkID", "?"), c.used) << c.id;
    }
}

TEST_F(PlayerInformationTest, TheIdIsReadFromTheStoreOnlyWhenTheFieldIsEmpty) {
    store_->SetString("NetworkID", "5150");
    P::LoadGameDatas();
    EXPECT_EQ(P::playerNetworkID, "");
    EXPECT_EQ(P::GetPlayerNetworkID(), "5150");
    // Once the field is filled it wins over the store, so a later change in the store is not
    // noticed.
    store_->SetString("NetworkID", "9999");
    EXPECT_EQ(P::GetPlayerNetworkID(), "5150");
}

// Weeks for these cases: Mon 14 Dec 2026, Mon 21 Dec 2026.
TEST_F(PlayerInformationTest, WeeklyResetComesSevenDaysAfterTheStoredMonday) {
    // Each row gives the stored Monday, the current time, and the week count and Monday expected
    // afterwards. The count starts at 4, so 4 means that no reset took place and 0 that one did.
    struct Case {
        const char* name;
        std::variant<std::monostate, int, std::string> stored;  // none, wrong kind, or text
        DateTime today;
        int weekCount;
        const char* storedAfter;
    };
    const char* dec14 = "12/14/2026 00:00:00";
    const char* dec21 = "12/21/2026 00:00:00";
    // Today's date less the stored date must reach seven days. From 14 Dec, 20 Dec 23:59:59 is six
    // days and keeps 4; 21 Dec is seven and gives 0. The new Monday is that of today's week, so 6
    // Jan 2027 stores 4 Jan, and Sunday 27 Dec still belongs to 21 Dec. An absent, empty or
    // numeric value counts as a first check and keeps the count, whereas unreadable text resets
    // it. DateTime::MinValue changes nothing.
    const Case cases[] = {
        {"six days, last second of Sunday", std::string(dec14), DateTime(2026, 12, 20, 23, 59, 59), 4, dec14},
        {"six days, Sunday noon", std::string(dec14), DateTime(2026, 12, 20, 12, 0, 0), 4, dec14},
        {"seven days, Monday midnight", std::string(dec14), DateTime(2026, 12, 21), 0, dec21},
        {"seven days, Monday evening", std::string(dec14), DateTime(2026, 12, 21, 22, 0, 0), 0, dec21},
        {"nine days", std::string(dec14), DateTime(2026, 12, 23, 8, 0, 0), 0, dec21},
        {"weeks later", std::string(dec14), DateTime(2027, 1, 6), 0, "01/04/2027 00:00:00"},
        {"same week", std::string(dec21), DateTime(2026, 12, 23), 4, dec21},
        // Only today's date counts, so a stored noon is still under seven days away.
        {"stored time of day", std::string("12/14/2026 12:00:00"), DateTime(2026, 12, 21, 13, 0, 0), 4,
         "12/14/2026 12:00:00"},
        {"stored Monday in the future", std::string(dec21), DateTime(2026, 12, 1), 4, dec21},
        {"nothing stored", std::monostate{}, DateTime(2026, 12, 23, 8, 0, 0), 4, dec21},
        {"nothing stored, Sunday", std::monostate{}, DateTime(2026, 12, 27), 4, dec21},
        {"empty text", std::string(), DateTime(2026, 12, 23), 4, dec21},
        {"unreadable text", std::string("next week"), DateTime(2026, 12, 23), 0, dec21},
        {"stored as a number", 20261214, DateTime(2026, 12, 23), 4, dec21},
        {"no real date yet", std::string(dec14), DateTime::MinValue(), 4, dec14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the Monday left by the previous row; otherwise the "nothing stored" rows would
        // find one.
        store_->DeleteAll();
        store_->SetInt("WeekSurviveQuantity", 4);
        // When the variant holds std::monostate neither of these two lines writes, so the key
        // stays absent.
        if (const auto* text = std::get_if<std::string>(&c.stored)) store_->SetString("LastMondayDateTime", *text);
        if (const auto* number = std::get_if<int>(&c.stored)) store_->SetInt("LastMondayDateTime", *number);
        store_->Flush();
        P::ForgetLoadedDatas();
        P::LoadGameDatas();

        P::SetLastMondayDateTime(c.today);
        EXPECT_EQ(P::weekSurviveQuantity, c.weekCount);
        REOPEN();
        EXPECT_EQ(store_->GetInt("WeekSurviveQuantity", -1), c.weekCount);
        EXPECT_EQ(store_->GetString("LastMondayDateTime"), c.storedAfter);
    }
}

// A value of another kind is accepted only if it converts exactly: the text "3" gives slot 3 and
// 2.0 gives colour 2, but 1.5 and "x" give 0. Text fields do not accept numbers, so a numeric
// OwnCars, gift date or id falls back to its default.
TEST_F(PlayerInformationTest, BadStoreContentsGiveTheDefaultsOrWhatTheySayExactly) {
    // Every value of the wrong kind; exact numbers in text or floats still count.
    store_->SetString("Money", "lots");
    store_->SetInt("OwnCars", 1);
    store_->SetString("UsingCarIndex", "3");
    store_->SetFloat("UsingCarColor", 2.0f);
    store_->SetString("TheBestSurviveScore", "1");
    store_->SetString("SurviveQuantity", "x");
    store_->SetFloat("WeekSurviveQuantity", 1.5f);
    store_->SetString("TotalKillsQuantity", "");
    store_->SetInt("TheLastGotFreeGiftDateTime", 2016);
    store_->SetString("TutorialFinished", "yes");
    store_->SetInt("NetworkID", 77);
    P::LoadGameDatas();
    EXPECT_EQ(P::Money(), 0);
    EXPECT_EQ(P::ownCars, kDefaultOwnCars);
    EXPECT_EQ(P::usingCarIndex, 3);
    EXPECT_EQ(P::usingCarColor, static_cast<CarColor>(2));
    EXPECT_EQ(P::theBestSurviveScore, 1);
    EXPECT_EQ(P::surviveQuantity, 0);
    EXPECT_EQ(P::weekSurviveQuantity, 0);
    EXPECT_EQ(P::totalKillsQuantity, 0);
    EXPECT_EQ(P::TheLastGotFreeGiftDateTime(), "01/01/2016 00:00:00");
    EXPECT_FALSE(P::wasTutorialFinished);
    EXPECT_EQ(P::GetPlayerNetworkID(), "");
    // The balance the game could not read is saved over, but kept where a person can find it.
    EXPECT_EQ(store_->GetInt("Money", -1), 0);
    EXPECT_EQ(store_->GetString("Money#recovered"), "lots");
}

// Here the kind is right but the value is not allowed. Loading falls back to the default and does
// not clamp to the nearest bound: a stored best score of 0 becomes 100, although
// SetTheBestSurviveScore(0) gives 1.
TEST_F(PlayerInformationTest, ValuesOutOfTheirRangeGiveTheDefaults) {
    store_->SetInt("UsingCarIndex", 40);
    store_->SetInt("UsingCarColor", -1);
    store_->SetInt("TheBestSurviveScore", 0);
    store_->SetInt("SurviveQuantity", -3);
    store_->SetInt("WeekSurviveQuantity", -1);
    store_->SetInt("TotalKillsQuantity", INT_MIN);
    store_->SetString("TheLastGotFreeGiftDateTime", "02/30/2016 00:00:00");
    P::LoadGameDatas();
    EXPECT_EQ(P::usingCarIndex, 0);
    EXPECT_EQ(P::usingCarColor, CarColor::Red);
    EXPECT_EQ(P::theBestSurviveScore, 100);
    EXPECT_EQ(P::surviveQuantity, 0);
    EXPECT_EQ(P::weekSurviveQuantity, 0);
    EXPECT_EQ(P::totalKillsQuantity, 0);
    // An unreadable gift date is kept; the gift timer reads it as the earliest date.
    EXPECT_EQ(P::TheLastGotFreeGiftDateTime(), "02/30/2016 00:00:00");
}

// Repair works by position: a '1' stays in its slot, any other character becomes '0', short text
// is padded to 40 and anything past slot 39 is dropped. Slot 0 is owned whatever the text says. So
// "0010" gives slots 0 and 2, and "1x1?1" gives 0, 2 and 4.
TEST_F(PlayerInformationTest, ADamagedOwnershipTextKeepsItsOwnedCarsInFortySlots) {
    struct Case {
        const char* stored;
        std::string expected;
    };
    // Builds the 40-character text from slot numbers, so the rows need not spell it out.
    const auto owned = [](std::initializer_list<int> slots) {
        std::string s(40, '0');
        for (int i : slots) s[static_cast<std::size_t>(i)] = '1';
        return s;
    };
    const Case cases[] = {
        {"", owned({0})},
        {"1", owned({0})},
        {"0010", owned({0, 2})},
        {"1x1?1", owned({0, 2, 4})},
        {"00000000000000000000000000000000000000011111", owned({0, 39})},
    };
    for (const auto& c : cases) {
        store_->SetString("OwnCars", c.stored);
        P::ForgetLoadedDatas();
        P::LoadGameDatas();
        EXPECT_EQ(P::ownCars, c.expected) << '"' << c.stored << '"';
        // A purchase after the repair shows that the text really has a slot 7 to mark, even when
        // the stored text was empty.
        P::BuyCar(7);
        std::string bought = c.expected;
        bought[7] = '1';
        EXPECT_EQ(P::ownCars, bought) << '"' << c.stored << '"';
    }
}

// ---- Every change is durable the moment it returns ----

using Stored = std::variant<int, std::string>;

// One row of the table shared by the two durability tests. Since the change is a function, it can
// run in this process or in a forked child, after that process has loaded the prepared state.
struct ProfileChange {
    const char* name;
    std::function<void(KeyValueStore&)> prepare;  // state on disk before the process starts
    std::function<void()> change;
    std::vector<std::pair<std::string, Stored>> expected;
};

// The callbacks touch the profile only when run, so building the table has no effect on it. Each
// row assumes a profile freshly loaded from what prepare wrote: the money row expects 300 because
// the balance starts at 0.
std::vector<ProfileChange> ProfileChanges() {
    const auto nothing = [](KeyValueStore&) {};
    return {
        {"Money", nothing, [] { P::SetMoney(P::Money() + 300); }, {{"Money", 300}}},
        {"ChooseCar", nothing, [] { P::ChooseCar(11, CarColor::Blue); }, {{"UsingCarIndex", 11}, {"UsingCarColor", 2}}},
        {"BuyCar", nothing, [] { P::BuyCar(12); },
         {{"OwnCars", std::string("1000000000001000000000000000000000000000")}}},
        {"SetFreeGiftTime", nothing, [] { P::SetFreeGiftTime("12/22/2026 23:00:00"); },
         {{"TheLastGotFreeGiftDateTime", std::string("12/22/2026 23:00:00")}}},
        {"AddSurviveQuantity", nothing, [] { P::AddSurviveQuantity(1); },
         {{"SurviveQuantity", 1}, {"WeekSurviveQuantity", 1}}},
        {"AddTotalKillsQuantity", nothing, [] { P::AddTotalKillsQuantity(6); }, {{"TotalKillsQuantity", 6}}},
        {"SetTheBestSurviveScore", nothing, [] { P::SetTheBestSurviveScore(0); }, {{"TheBestSurviveScore", 1}}},
        {"TutorialFinish", nothing, [] { P::TutorialFinish(); }, {{"TutorialFinished", 1}}},
        {"SetPlayerNetworkID", nothing, [] { P::SetPlayerNetworkID("80417"); },
         {{"NetworkID", std::string("80417")}}},
        {"GetPlayerNetworkID clears a bad id",
         [](KeyValueStore& s) { s.SetString("NetworkID", "1/2"); }, [] { P::GetPlayerNetworkID(); },
         {{"NetworkID", std::string()}}},
        {"weekly reset",
         [](KeyValueStore& s) {
             // By 22 Dec this Monday is 15 days old, so the reset is due: the count of 3 goes to 0
             // and the stored Monday moves to 21 Dec. Both keys have to reach the disk.
             s.SetString("LastMondayDateTime", "12/07/2026 00:00:00");
             s.SetInt("WeekSurviveQuantity", 3);
         },
         [] { P::SetLastMondayDateTime(DateTime(2026, 12, 22, 21, 0, 0)); },
         {{"WeekSurviveQuantity", 0}, {"LastMondayDateTime", std::string("12/21/2026 00:00:00")}}},
        {"first weekly check", nothing, [] { P::SetLastMondayDateTime(DateTime(2026, 12, 27)); },
         {{"LastMondayDateTime", std::string("12/21/2026 00:00:00")}}},
    };
}

// The kind held by each expected value decides which getter is used. The fallbacks INT_MIN and
// "<missing>" match no expected value, so a key that was not written fails here.
void ExpectStored(const KeyValueStore& store, const ProfileChange& c) {
    for (const auto& [key, value] : c.expected) {
        if (const int* i = std::get_if<int>(&value)) {
            EXPECT_EQ(store.GetInt(key, INT_MIN), *i) << c.name << ": " << key;
        } else {
            EXPECT_EQ(store.GetString(key, "<missing>"), std::get<std::string>(value)) << c.name << ": " << key;
        }
    }
}

// No row flushes after its change; the reopened file must already hold the result, which leaves
// the flushing to the profile's own methods.
TEST_F(PlayerInformationTest, EveryChangeIsFlushedAtOnce) {
    for (const auto& c : ProfileChanges()) {
        // Each row starts from an empty store, or a key written by an earlier row could satisfy
        // the check.
        store_->DeleteAll();
        c.prepare(*store_);
        store_->Flush();
        P::ForgetLoadedDatas();
        P::LoadGameDatas();
        c.change();
        REOPEN();
        ExpectStored(*store_, c);
    }
}

// Runs each change in a child process that dies by SIGKILL, so no destructor or exit handler can
// finish a pending write. The parent then opens the file and compares it with the table.
TEST_F(PlayerInformationTest, EveryChangeSurvivesTheProcessBeingKilledRightAfterItsFrameIsShown) {
    const auto changes = ProfileChanges();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const ProfileChange& c = changes[i];
        // A separate file per row keeps one child's writes from being seen by the next.
        const fs::path file = dir_.path() / ("killed-" + std::to_string(i) + ".db");
        {
            // This handle is closed at the end of the block, before the fork, so the child opens
            // its own connection to the file.
            std::ostringstream warnings;
            auto before = SqliteStore::Open(file, warnings);
            ASSERT_NE(before, nullptr) << warnings.str();
            c.prepare(*before);
            ASSERT_TRUE(before->Flush());
        }
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        // The child must not return into the test runner, so it leaves only by _exit or a signal.
        // It reports trouble through its exit status, because a failed assertion here would be
        // recorded only in its own copy of the process.
        if (pid == 0) {
            std::ostringstream warnings;
            auto store = SqliteStore::Open(file, warnings);
            if (store == nullptr) _exit(2);
            Scene scene;
            scene.Provide<KeyValueStore>(store.get());
            // The fork copied the parent's static profile, including its pointer to the fixture's
            // store. Both that pointer and the loaded fields are replaced before the change runs.
            P::SetStore(store.get());
            P::ForgetLoadedDatas();
            P::LoadGameDatas();
            c.change();
            scene.WaitForSaves();  // what the engine does before the frame is shown
            raise(SIGKILL);
            // Reached only if the signal did not end the process; status 3 then makes the parent's
            // check fail.
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Only death by SIGKILL counts. An exit with 2 (the store did not open) or 3, or a crash
        // from another signal, means the change was not tested as intended, so the file is not
        // examined.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.name << " status " << status;
        std::ostringstream warnings;
        auto after = SqliteStore::Open(file, warnings);
        ASSERT_NE(after, nullptr) << warnings.str();
        ExpectStored(*after, c);
    }
}

// Writes a whole profile through the setters and reads it back after a simulated restart, to show
// that the writing and loading sides agree on keys and formats.
TEST_F(PlayerInformationTest, AReloadedProfileMatchesTheOneThatWasWritten) {
    P::LoadGameDatas();
    P::SetMoney(1999);
    P::BuyCar(7);
    P::ChooseCar(7, CarColor::Yellow);
    P::SetTheBestSurviveScore(2);
    P::AddSurviveQuantity(3);
    P::AddTotalKillsQuantity(41);
    P::SetFreeGiftTime("06/15/2026 08:30:00");
    P::TutorialFinish();
    P::SetPlayerNetworkID("31337");
    // After this the fields come from the reopened file. The id is the exception: it stays empty
    // until GetPlayerNetworkID reads it below.
    RESTART();
    EXPECT_EQ(P::Money(), 1999);
    EXPECT_EQ(P::ownCars, "1000000100000000000000000000000000000000");
    EXPECT_EQ(P::usingCarIndex, 7);
    EXPECT_EQ(P::usingCarColor, CarColor::Yellow);
    EXPECT_EQ(P::theBestSurviveScore, 2);
    EXPECT_EQ(P::surviveQuantity, 3);
    // The weekly count was not set on its own; adding 3 wins raised it along with the lifetime
    // count.
    EXPECT_EQ(P::weekSurviveQuantity, 3);
    EXPECT_EQ(P::totalKillsQuantity, 41);
    EXPECT_EQ(P::TheLastGotFreeGiftDateTime(), "06/15/2026 08:30:00");
    EXPECT_TRUE(P::wasTutorialFinished);
    EXPECT_EQ(P::GetPlayerNetworkID(), "31337");
}

}  // namespace
}  // namespace brim
