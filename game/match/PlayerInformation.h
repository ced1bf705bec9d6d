#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/platform/DateTime.h"

namespace brim {

class KeyValueStore;

enum class CarColor { Red = 0, Yellow = 1, Blue = 2, Black = 3, White = 4, Green = 5 };

// The player's profile. Every change is written to the store and flushed at
// once, so killing the game right after loses nothing; only a kill's coins wait
// a frame or so for their flush (AddMoneyUnflushed), and are shown after it.
//
// The store is handed in by start-up (SetStore) rather than found globally.
// With no store set every operation still updates the fields; it just keeps
// nothing.
class PlayerInformation {
public:
    static constexpr int CarSlotCount = 40;
    static constexpr int DefaultNextFreeGiftNeedSecond = 10800;
    static constexpr std::string_view DefaultOwnCars = "1000000000000000000000000000000000000000";
    static constexpr std::string_view DefaultFreeGiftDateTime = "01/01/2016 00:00:00";
    static constexpr int DefaultBestSurviveScore = 100;

    // Main thread only, unless noted. Before loading each holds its first-launch value.
    static inline std::string playerNetworkID;
    static inline std::string ownCars{DefaultOwnCars};
    static inline int usingCarIndex = 0;
    static inline CarColor usingCarColor = CarColor::Red;
    static inline int theBestSurviveScore = DefaultBestSurviveScore;
    static inline int surviveQuantity = 0;
    static inline int weekSurviveQuantity = 0;
    static inline int totalKillsQuantity = 0;
    // Read by the gift timer's worker thread.
    static inline std::atomic<int> nextFreeGiftNeedSecond{DefaultNextFreeGiftNeedSecond};
    static inline bool wasLoadedDatas = false;
    static inline bool wasTutorialFinished = false;

    // Not owned; must outlive its use. nullptr detaches.
    static void SetStore(KeyValueStore* store);
    static KeyValueStore* Store();

    // Loads every profile value once per process (again only after
    // ForgetLoadedDatas). Without a store it does nothing, so a later call
    // with one still loads.
    static void LoadGameDatas();
    // Puts every field back to its value before loading; the store is not touched.
    static void ForgetLoadedDatas();

    static int Money();
    // A balance is never negative; a negative value (damage in the store) becomes 0.
    static void SetMoney(int value);
    // Saturates at the largest balance instead of wrapping.
    static void AddMoney(int amount);
    // The same, handed to the store by the next Flush (or the next change): for a frame
    // that must not also pay for waking the store's writer. Flush before showing it.
    static void AddMoneyUnflushed(int amount);
    // Hands every change so far to the store's writer.
    static void Flush();

    // An index outside the car slots or an unknown colour changes nothing.
    static void ChooseCar(int carIndex, CarColor carColor);
    // An index outside the car slots changes nothing.
    static void BuyCar(int carIndex);

    // The gift time is read by the gift timer's worker thread, so it is only
    // reached through these two, which copy it whole under a lock.
    static void SetFreeGiftTime(std::string_view newStringDateTime);
    static std::string TheLastGotFreeGiftDateTime();

    static void AddSurviveQuantity(int quantity);
    static void AddWeekSurviveQuantity(int quantity);
    static void AddTotalKillsQuantity(int quantity);
    static void SetTheBestSurviveScore(int score);
    static void TutorialFinish();

    // An id with '/' (the ranking server's row separator) is never used.
    static void SetPlayerNetworkID(std::string_view id);
    static std::string GetPlayerNetworkID();

    // Weekly reset: clears the week's wins on the first check 7 or more days
    // after the stored Monday and moves that Monday to this week's.
    static void SetLastMondayDateTime(const DateTime& todayDateTime);

private:
    // Fixed reversible scramble so the balance's plain number is not in memory.
    static constexpr std::uint32_t MaskKey = 0x5BD1E995u;
    static constexpr std::uint32_t MaskAdd = 0x9E3779B9u;
    static constexpr std::uint32_t MaskMoney(int plain) {
        const std::uint32_t x = static_cast<std::uint32_t>(plain) ^ MaskKey;
        return ((x << 13) | (x >> 19)) + MaskAdd;
    }
    static constexpr int UnmaskMoney(std::uint32_t masked) {
        const std::uint32_t x = masked - MaskAdd;
        return static_cast<int>(((x >> 13) | (x << 19)) ^ MaskKey);
    }

    static void KeepMoney(int value);

    static inline std::uint32_t money = MaskMoney(0);
    static inline std::mutex giftTimeMutex;
    static inline std::string theLastGotFreeGiftDateTime{DefaultFreeGiftDateTime};
    static inline KeyValueStore* store = nullptr;
};

}  // namespace brim
