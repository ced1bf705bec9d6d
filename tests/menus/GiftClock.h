#pragma once
// A free-gift timer on a scene with a store and a headless platform, its network date
// fetches held in hand: each waits until the test answers it with a date, or never.
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/BackgroundCall.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/SqliteStore.h"
#include "game/match/PlayerInformation.h"
#include "game/match/TimeTools.h"
#include "game/menus/FreeGiftTimer.h"

namespace brim::giftkit {

// Calls wait here until Run; a call never run is a date that never comes.
class HeldWorker final : public BackgroundWorker {
public:
    std::vector<std::function<void()>> calls;
    void Start(std::function<void()> call) override { calls.push_back(std::move(call)); }
    void Run(std::size_t i) { calls.at(i)(); }
};

// The network date the held fetches return.
class SetClock final : public NetworkTime {
public:
    DateTime now{2026, 3, 14, 12, 0, 0};
    DateTime FetchUtcNow() override { return now; }
};

class GiftClockFixture {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    GiftClockFixture() {
        PlayerInformation::ForgetLoadedDatas();
        store = SqliteStore::OpenInMemory(warnings);
        PlayerInformation::SetStore(store.get());
        PlayerInformation::LoadGameDatas();
        TimeTools::SetTimeSource(&clock);
        scene.Provide<KeyValueStore>(store.get());
        scene.Provide<Platform>(&platform);
    }
    ~GiftClockFixture() {
        TimeTools::SetTimeSource(nullptr);
        PlayerInformation::SetStore(nullptr);
        PlayerInformation::ForgetLoadedDatas();
    }
    // The timer on its own object; `extra` adds more before the scene wakes.
    void Build(const std::function<void(Scene&)>& extra = nullptr) {
        scene.BuildScene("Gift", [&](Scene& s) {
            timer = &s.CreateObject("FreeGiftTimer").AddComponent<FreeGiftTimer>();
            timer->worker = &worker;
            if (extra) extra(s);
        });
    }
    // The stored last gift, `before` seconds before the network date.
    void LastGiftSecondsBefore(long long before) {
        PlayerInformation::SetFreeGiftTime(clock.now.AddSeconds(-before).ToString());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Answers the latest fetch, and the frame that takes it in.
    void AnswerLatest() {
        worker.Run(worker.calls.size() - 1);
        Frames(1);
    }

    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store;
    SetClock clock;
    HeldWorker worker;
    HeadlessPlatform platform;
    Scene scene;
    FreeGiftTimer* timer = nullptr;
};

}  // namespace brim::giftkit
