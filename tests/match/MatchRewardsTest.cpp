// Coins, kills and the profile at the end of a match.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/match/GameManager.h"
#include "game/menus/GameOverMenu.h"
#include "game/menus/GamePlayingMenu.h"
#include "engine/ui/Label.h"
#include "tests/match/MatchTestKit.h"

namespace brim {
namespace {

using matchkit::OneShots;

// Shared ground for the reward tests. The store holds known values before the match begins, so an
// expectation is a start value plus what the match adds: 50 coins, a best rank of 40, 3 survivals
// in total and 2 this week, 20 kills.
class MatchRewardsTest : public matchkit::MatchFixture {
protected:
    // A returning player with some coins and a best rank already.
    void PrepareStore(KeyValueStore& s) override {
        MatchFixture::PrepareStore(s);
        s.SetInt("Money", 50);
        // Forty ones, a character for each car index from 0 to 39 that the cases choose from.
        s.SetString("OwnCars", "1" + std::string(39, '1'));
        s.SetInt("TheBestSurviveScore", 40);
        s.SetInt("SurviveQuantity", 3);
        s.SetInt("WeekSurviveQuantity", 2);
        s.SetInt("TotalKillsQuantity", 20);
    }
    void Choose(int carIndex) { PlayerInformation::ChooseCar(carIndex, CarColor::Red); }
    GameOverMenu& Over() { return *gm->gameOverMenu; }
    // A missing key reads as -1, which no expectation here equals.
    int StoredInt(const char* key) { return store->GetInt(key, -1); }
    // Opponents with ids, so that the player can kill them.
    void Opponents(int n) {
        for (int i = 0; i < n; ++i) gm->GetID(false);
    }
};

// coins is the full pay for one kill, the basic coin together with the car's bonus.
struct KillCase {
    int carIndex;
    int coins;
};

class KillBonusTest : public MatchRewardsTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillBonusTest, AKillPaysByTheChosenCar) {
    const KillCase c = GetParam();
    StartMatch();
    // Chosen after the match has started, so the pay must follow the car chosen at the time of the
    // kill.
    Choose(c.carIndex);
    gm->GetID(true);
    Opponents(2);

    driver.ComputerCarDies(gm->myID);
    EXPECT_EQ(gm->playerKills, 1);
    EXPECT_EQ(gm->getMoney, c.coins);
    // The balance and the store's value change in the kill's own frame; what comes later is the
    // flush and the display.
    EXPECT_EQ(PlayerInformation::Money(), 50 + c.coins);
    EXPECT_EQ(StoredInt("Money"), 50 + c.coins);
    // A frame after the kill's the coins are handed to the store; in the one after that the
    // panel shows the balance, and the coin sound plays for the screen.
    auto* panel = gm->gamePlayingMenu.get();
    EXPECT_FALSE(panel->money_TweenAlpha->activeSelf());
    ASSERT_TRUE(Until([&] { return panel->money_TweenAlpha->activeSelf(); }, 0.25).happened);
    EXPECT_EQ(panel->money_UILabel->text, std::to_string(50 + c.coins));
    const auto sounds = OneShots(scene);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->clip, gm->getMoneySound);
    EXPECT_EQ(sounds[0]->volume, 0.5f);
    EXPECT_FALSE(sounds[0]->spatial);

    // A death with no attacker, or another car's kill, pays nothing.
    driver.ComputerCarDies(999999);
    driver.ComputerCarDies(gm->myID + 1);
    // 999999 belongs to no car and myID + 1 stands for another one, so both totals stay at one
    // kill.
    EXPECT_EQ(gm->playerKills, 1);
    EXPECT_EQ(gm->getMoney, c.coins);
}

// Passes everything to the real store and notes the balance each flush makes durable.
class FlushLog final : public KeyValueStore {
public:
    explicit FlushLog(KeyValueStore& inner) : inner_(inner) {}
    std::vector<int> flushedMoney;

    int GetInt(std::string_view key, int defaultValue) const override { return inner_.GetInt(key, defaultValue); }
    float GetFloat(std::string_view key, float defaultValue) const override { return inner_.GetFloat(key, defaultValue); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return inner_.GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override { inner_.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { inner_.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { inner_.SetString(key, value); }
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    void DeleteAll() override { inner_.DeleteAll(); }
    bool Flush() override {
        // Read before the flush is passed on, so the entry is the balance this flush writes.
        flushedMoney.push_back(inner_.GetInt("Money", -1));
        return inner_.Flush();
    }

private:
    KeyValueStore& inner_;
};

TEST_P(KillBonusTest, TheWholeRewardIsFlushedAtOnceAndNeverHalfOfIt) {
    const KillCase c = GetParam();
    StartMatch();
    Choose(c.carIndex);
    gm->GetID(true);
    Opponents(1);
    // The log wraps the store in mid-match, so flushes from the start of the match are not
    // counted.
    FlushLog log(*store);
    PlayerInformation::SetStore(&log);

    driver.ComputerCarDies(gm->myID);
    EXPECT_TRUE(log.flushedMoney.empty()) << "not in the kill's frame";
    Frames(10);
    // The real store has to be back before log goes out of scope, or the profile would keep a
    // pointer to a dead object.
    PlayerInformation::SetStore(store.get());
    // One flush holds the coin with the car's bonus; none holds the coin alone.
    EXPECT_EQ(log.flushedMoney, std::vector<int>{50 + c.coins});
    EXPECT_EQ(StoredInt("Money"), 50 + c.coins);
}

// Cars 7, 11 and 12 pay extra. Their neighbours 6, 8, 10 and 13 show that the bonus does not spill
// over, and 0 and 39 are the ends of the range.
INSTANTIATE_TEST_SUITE_P(Cars, KillBonusTest,
                         ::testing::Values(KillCase{0, 1}, KillCase{6, 1}, KillCase{7, 2}, KillCase{8, 1},
                                           KillCase{10, 1}, KillCase{11, 3}, KillCase{12, 3}, KillCase{13, 1},
                                           KillCase{39, 1}),
                         [](const auto& info) { return "Car" + std::to_string(info.param.carIndex); });

TEST_F(MatchRewardsTest, CoinsAreKillsTimesTheBonusPlusTheWinBonus) {
    Choose(7);
    StartMatch();
    gm->GetID(true);
    Opponents(4);
    // A match counts 100 cars at its start: 95 simulated deaths and the player's 4 kills leave 1,
    // and the match ends as a win.
    for (int i = 0; i < 95; ++i) driver.SimulatedDeath();
    for (int i = 0; i < 4; ++i) driver.ComputerCarDies(gm->myID);
    ASSERT_EQ(GameManager::gameState, GameState::End);
    // The win screen pays its bonus before it offers the way on.
    ASSERT_TRUE(LeaveWinScreen());
    // Car 7 pays 2 a kill, so 4 x 2 + 300 = 308, and the store goes from 50 to 358.
    EXPECT_EQ(gm->getMoney, 4 * 2 + 300);
    EXPECT_EQ(StoredInt("Money"), 50 + 4 * 2 + 300);
    EXPECT_EQ(Over().getMoneyCount, 308);
    EXPECT_EQ(Over().killCount, 4);
    EXPECT_EQ(Over().survicorCount, 1);
}

TEST_F(MatchRewardsTest, AWinUpdatesTheProfileButTheFinalKillMissesTheStoredTotal) {
    StartMatch();
    gm->GetID(true);
    Opponents(3);
    for (int i = 0; i < 96; ++i) driver.SimulatedDeath();
    driver.ComputerCarDies(gm->myID);
    driver.ComputerCarDies(gm->myID);
    // The car reports its death before the kill, so the match is over before the third kill counts.
    driver.ComputerCarDies(gm->myID);
    ASSERT_EQ(GameManager::gameState, GameState::End);

    EXPECT_EQ(PlayerInformation::theBestSurviveScore, 1);
    EXPECT_EQ(StoredInt("TheBestSurviveScore"), 1);
    EXPECT_TRUE(Over().isNewScore);
    EXPECT_EQ(StoredInt("SurviveQuantity"), 4);
    EXPECT_EQ(StoredInt("WeekSurviveQuantity"), 3);
    // 20 stored plus the two kills that counted before the match ended is 22; the results screen,
    // read later, shows 3.
    EXPECT_EQ(StoredInt("TotalKillsQuantity"), 22);
    ASSERT_TRUE(LeaveWinScreen());
    EXPECT_EQ(Over().killCount, 3);
}

// best is the stored rank expected afterwards. A lower rank is better.
struct RankCase {
    int rank;
    int best;
    bool newScore;
};

class DefeatProfileTest : public MatchRewardsTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(DefeatProfileTest, ABetterRankIsKeptAndADefeatIsNoSurvival) {
    const RankCase c = GetParam();
    StartMatch();
    gm->GetID(true);
    Opponents(2);
    driver.ComputerCarDies(gm->myID);
    driver.ComputerCarDies(gm->myID);
    // The two kills above are part of the count: for rank 39, 59 simulated deaths and 2 kills
    // leave 39 of 100, the player still among them.
    for (int i = 0; i < 98 - c.rank; ++i) driver.SimulatedDeath();
    ASSERT_EQ(GameManager::leftSurvivorCount, c.rank);
    driver.PlayerCarDies();

    EXPECT_EQ(gm->gameScore, c.rank);
    EXPECT_EQ(StoredInt("TheBestSurviveScore"), c.best);
    EXPECT_EQ(StoredInt("SurviveQuantity"), 3);
    EXPECT_EQ(StoredInt("WeekSurviveQuantity"), 2);
    EXPECT_EQ(StoredInt("TotalKillsQuantity"), 22);
    RunFor(1.5);
    ASSERT_TRUE(Over().gameObject().activeSelf());
    EXPECT_EQ(Over().isNewScore, c.newScore);
    EXPECT_EQ(Over().killCount, 2);
    // Two kills at one coin and no win bonus.
    EXPECT_EQ(Over().getMoneyCount, 2);
    // Closing the screen clears the badge for the next match.
    ASSERT_TRUE(driver.PressContinue());
    EXPECT_FALSE(Over().isNewScore);
}

// The stored best is 40: 39 replaces it, 40 equals it and so is no new score, and 41 is worse.
INSTANTIATE_TEST_SUITE_P(Ranks, DefeatProfileTest,
                         ::testing::Values(RankCase{2, 2, true}, RankCase{39, 39, true}, RankCase{40, 40, false},
                                           RankCase{41, 40, false}, RankCase{98, 40, false}),
                         [](const auto& info) { return "Rank" + std::to_string(info.param.rank); });

TEST_F(MatchRewardsTest, TheMatchTimeIsWrittenAsMinutesAndSeconds) {
    StartMatch();
    RunFor(65.4);
    driver.PlayerCarDies();
    // 65.4 s is 1 minute and 5.4 s: the fraction is dropped and the seconds are padded to two
    // digits.
    EXPECT_EQ(gm->gamePassTime, "1:05");
    RunFor(1.5);
    EXPECT_EQ(Over().time_UILabel->text, "1:05");
}

TEST_F(MatchRewardsTest, PanelForwardsPickupsReloadingAndTheGasWarning) {
    StartMatch();
    GamePlayingMenu& panel = *gm->gamePlayingMenu;
    struct Case {
        GameItemType item;
        WeaponType weapon;
        const char* key;
    };
    // The order matters: the last two cases expect the key left by AK47 before them. The heart
    // comes with RPG as its weapon to show that the weapon is ignored for it.
    const Case cases[] = {{GameItemType::Heart, WeaponType::RPG, "Got Medicine"},
                          {GameItemType::Weapon, WeaponType::Pistol, "Got Pistol"},
                          {GameItemType::Weapon, WeaponType::Shotgun, "Got Shotgun"},
                          {GameItemType::Weapon, WeaponType::MachineGun, "Got Heavy Machine Gun"},
                          {GameItemType::Weapon, WeaponType::RPG, "Got RPG"},
                          {GameItemType::Weapon, WeaponType::Grenade, "Got Grenade"},
                          {GameItemType::Weapon, WeaponType::AK47, "Got AK47"},
                          // No tip of their own: the last key stays.
                          {GameItemType::Weapon, WeaponType::TankGun, "Got AK47"},
                          {GameItemType::Weapon, WeaponType::None, "Got AK47"}};
    for (const Case& c : cases) {
        // Hidden first, so that finding the tip active proves this pickup showed it.
        panel.HideGetItemUI();
        gm->GetItem(c.item, c.weapon);
        EXPECT_EQ(panel.tips_GetItem_UILabel->key, c.key);
        EXPECT_TRUE(panel.tips_GetItem_TweenAlpha->activeSelf());
    }
    gm->WeaponReloading();
    EXPECT_TRUE(panel.tips_Reloading_TweenAlpha->activeSelf());
    gm->HideWeaponReloadingUI();
    EXPECT_FALSE(panel.tips_Reloading_TweenAlpha->activeSelf());
    gm->ShowWarning_LeaveThePoisonGas();
    EXPECT_TRUE(panel.warning_LeaveThePoisonGas_TweenAlpha->activeSelf());
    gm->HideWarning_LeaveThePoisonGas();
    EXPECT_FALSE(panel.warning_LeaveThePoisonGas_TweenAlpha->activeSelf());
}

}  // namespace
}  // namespace brim
