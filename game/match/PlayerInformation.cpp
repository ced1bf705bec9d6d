#include "game/match/PlayerInformation.h"

#include <algorithm>
#include <climits>

#include "engine/core/KeyValueStore.h"
#include "game/match/FormatConvetor.h"
#include "game/match/TimeTools.h"

namespace brim {

namespace {

constexpr std::string_view KeyMoney = "Money";
constexpr std::string_view KeyOwnCars = "OwnCars";
constexpr std::string_view KeyUsingCarIndex = "UsingCarIndex";
constexpr std::string_view KeyUsingCarColor = "UsingCarColor";
constexpr std::string_view KeyBestSurviveScore = "TheBestSurviveScore";
constexpr std::string_view KeySurviveQuantity = "SurviveQuantity";
constexpr std::string_view KeyWeekSurviveQuantity = "WeekSurviveQuantity";
constexpr std::string_view KeyTotalKillsQuantity = "TotalKillsQuantity";
constexpr std::string_view KeyFreeGiftDateTime = "TheLastGotFreeGiftDateTime";
constexpr std::string_view KeyTutorialFinished = "TutorialFinished";
constexpr std::string_view KeyNetworkID = "NetworkID";
constexpr std::string_view KeyLastMondayDateTime = "LastMondayDateTime";

bool ValidCarIndex(int i) { return i >= 0 && i < PlayerInformation::CarSlotCount; }
bool ValidColor(int c) { return c >= static_cast<int>(CarColor::Red) && c <= static_cast<int>(CarColor::Green); }

// The car store reads one character per slot, so the text must stay exactly
// that long. A damaged text keeps the cars it still marks as owned; car 0 is
// always owned.
std::string NormalizeOwnCars(const std::string& text) {
    std::string out(PlayerInformation::CarSlotCount, '0');
    const std::size_t n = std::min(text.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] == '1') out[i] = '1';
    }
    out[0] = '1';
    return out;
}

int SaturatingAdd(int a, int b) {
    const long long s = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(s, INT_MIN, INT_MAX));
}

// Counts never go below zero; a negative stored count is damage.
int NonNegative(int v) { return std::max(v, 0); }

}  // namespace

void PlayerInformation::SetStore(KeyValueStore* s) { store = s; }

KeyValueStore* PlayerInformation::Store() { return store; }

void PlayerInformation::Flush() {
    // Safe before the frame is shown and committed by the store's writer soon after. A
    // refused flush is reported by the store, which retries on the next one.
    if (store != nullptr) store->FlushSoon();
}

void PlayerInformation::LoadGameDatas() {
    if (wasLoadedDatas || store == nullptr) return;
    wasLoadedDatas = true;
    nextFreeGiftNeedSecond = DefaultNextFreeGiftNeedSecond;
    SetMoney(store->GetInt(KeyMoney, 0));

    ownCars = NormalizeOwnCars(store->GetString(KeyOwnCars, DefaultOwnCars));
    const int carIndex = store->GetInt(KeyUsingCarIndex, 0);
    usingCarIndex = ValidCarIndex(carIndex) ? carIndex : 0;
    const int color = store->GetInt(KeyUsingCarColor, 0);
    usingCarColor = ValidColor(color) ? static_cast<CarColor>(color) : CarColor::Red;
    const int best = store->GetInt(KeyBestSurviveScore, DefaultBestSurviveScore);
    theBestSurviveScore = best >= 1 && best <= DefaultBestSurviveScore ? best : DefaultBestSurviveScore;
    surviveQuantity = NonNegative(store->GetInt(KeySurviveQuantity, 0));
    weekSurviveQuantity = NonNegative(store->GetInt(KeyWeekSurviveQuantity, 0));
    totalKillsQuantity = NonNegative(store->GetInt(KeyTotalKillsQuantity, 0));
    {
        // Kept as stored even when unreadable: the gift timer then reads it
        // as the earliest date, which makes a gift due at once.
        std::string text = store->GetString(KeyFreeGiftDateTime, DefaultFreeGiftDateTime);
        std::lock_guard lock(giftTimeMutex);
        theLastGotFreeGiftDateTime = std::move(text);
    }
    wasTutorialFinished = store->GetInt(KeyTutorialFinished, 0) != 0;
}

void PlayerInformation::ForgetLoadedDatas() {
    playerNetworkID.clear();
    money = MaskMoney(0);
    ownCars = DefaultOwnCars;
    usingCarIndex = 0;
    usingCarColor = CarColor::Red;
    theBestSurviveScore = DefaultBestSurviveScore;
    surviveQuantity = 0;
    weekSurviveQuantity = 0;
    totalKillsQuantity = 0;
    {
        std::lock_guard lock(giftTimeMutex);
        theLastGotFreeGiftDateTime = DefaultFreeGiftDateTime;
    }
    nextFreeGiftNeedSecond = DefaultNextFreeGiftNeedSecond;
    wasLoadedDatas = false;
    wasTutorialFinished = false;
}

int PlayerInformation::Money() { return UnmaskMoney(money); }

void PlayerInformation::SetMoney(int value) {
    KeepMoney(value);
    Flush();
}

void PlayerInformation::AddMoney(int amount) { SetMoney(SaturatingAdd(Money(), amount)); }

void PlayerInformation::AddMoneyUnflushed(int amount) { KeepMoney(SaturatingAdd(Money(), amount)); }

void PlayerInformation::KeepMoney(int value) {
    value = NonNegative(value);
    money = MaskMoney(value);
    if (store != nullptr) store->SetInt(KeyMoney, value);
}

void PlayerInformation::ChooseCar(int carIndex, CarColor carColor) {
    if (!ValidCarIndex(carIndex) || !ValidColor(static_cast<int>(carColor))) return;
    usingCarIndex = carIndex;
    usingCarColor = carColor;
    if (store == nullptr) return;
    store->SetInt(KeyUsingCarIndex, carIndex);
    store->SetInt(KeyUsingCarColor, static_cast<int>(carColor));
    Flush();
}

void PlayerInformation::BuyCar(int carIndex) {
    if (!ValidCarIndex(carIndex)) return;
    ownCars = FormatConvetor::ReplaceIndex(NormalizeOwnCars(ownCars), carIndex, "1");
    if (store == nullptr) return;
    store->SetString(KeyOwnCars, ownCars);
    store->Flush();  // a purchase (the coins paid with it included) is on disk before it goes on
}

void PlayerInformation::SetFreeGiftTime(std::string_view newStringDateTime) {
    {
        std::lock_guard lock(giftTimeMutex);
        theLastGotFreeGiftDateTime.assign(newStringDateTime);
    }
    if (store == nullptr) return;
    store->SetString(KeyFreeGiftDateTime, newStringDateTime);
    Flush();
}

std::string PlayerInformation::TheLastGotFreeGiftDateTime() {
    std::lock_guard lock(giftTimeMutex);
    return theLastGotFreeGiftDateTime;
}

void PlayerInformation::AddSurviveQuantity(int quantity) {
    surviveQuantity = SaturatingAdd(surviveQuantity, quantity);
    // Written before the week's count so that its flush commits both together:
    // a kill in between cannot keep one count without the other.
    if (store != nullptr) store->SetInt(KeySurviveQuantity, surviveQuantity);
    AddWeekSurviveQuantity(quantity);
}

void PlayerInformation::AddWeekSurviveQuantity(int quantity) {
    weekSurviveQuantity = SaturatingAdd(weekSurviveQuantity, quantity);
    if (store == nullptr) return;
    store->SetInt(KeyWeekSurviveQuantity, weekSurviveQuantity);
    Flush();
}

void PlayerInformation::AddTotalKillsQuantity(int quantity) {
    totalKillsQuantity = SaturatingAdd(totalKillsQuantity, quantity);
    if (store == nullptr) return;
    store->SetInt(KeyTotalKillsQuantity, totalKillsQuantity);
    Flush();
}

void PlayerInformation::SetTheBestSurviveScore(int score) {
    // Rank 1 is a win; nothing is better than that.
    theBestSurviveScore = std::max(score, 1);
    if (store == nullptr) return;
    store->SetInt(KeyBestSurviveScore, theBestSurviveScore);
    Flush();
}

void PlayerInformation::TutorialFinish() {
    wasTutorialFinished = true;
    if (store == nullptr) return;
    store->SetInt(KeyTutorialFinished, 1);
    Flush();
}

void PlayerInformation::SetPlayerNetworkID(std::string_view id) {
    playerNetworkID = id.find('/') == std::string_view::npos ? std::string(id) : std::string();
    if (store == nullptr) return;
    // Stored as given: the next GetPlayerNetworkID rejects it again and clears it.
    store->SetString(KeyNetworkID, id);
    Flush();
}

std::string PlayerInformation::GetPlayerNetworkID() {
    if (playerNetworkID.empty() && store != nullptr) playerNetworkID = store->GetString(KeyNetworkID, "");
    if (playerNetworkID.empty() || playerNetworkID.find('/') != std::string::npos) {
        playerNetworkID.clear();
        SetPlayerNetworkID("");
    }
    return playerNetworkID;
}

void PlayerInformation::SetLastMondayDateTime(const DateTime& todayDateTime) {
    if (store == nullptr) return;
    const std::string stored = store->GetString(KeyLastMondayDateTime, "");
    const DateTime today = todayDateTime.Date();
    DateTime monday;
    if (stored.empty()) {
        monday = TimeTools::GetLastDay(today, DayOfWeek::Monday);
        store->SetString(KeyLastMondayDateTime, monday.ToString());
    } else {
        monday = TimeTools::StringToDateTime(stored);
    }
    if ((today - monday).Days() > 6) {
        store->SetString(KeyLastMondayDateTime, TimeTools::GetLastDay(today, DayOfWeek::Monday).ToString());
        weekSurviveQuantity = 0;
        store->SetInt(KeyWeekSurviveQuantity, 0);
    }
    Flush();
}

}  // namespace brim
