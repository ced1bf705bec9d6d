#pragma once
#include "engine/core/Component.h"
#include "engine/platform/BackgroundCall.h"
#include "engine/platform/DateTime.h"
#include "game/match/MatchServices.h"

namespace brim {

class Platform;

// Counts down to the next free gift. The date-time comes from the network date source on
// a background call, which may be slow or never answer: a watchdog abandons it after a
// minute and asks again. The countdown then runs once a real second from what the stored
// last-gift date leaves. Every pause and resume of the app asks for the date again.
// Everything here runs on the main thread; the background call only fetches the date.
class FreeGiftTimer : public Behaviour<FreeGiftTimer>, public FreeGiftTimerApi {
public:
    static constexpr double WatchdogSeconds = 60.0;

    BackgroundCall<DateTime> getNetworkTimeThread;
    bool needGetNewTime = false;
    DateTime lastGotDateTime;
    bool getNetworkTimeCompleted = false;
    bool startTimeBackwards = false;
    bool canGetGift = false;
    // Goes on below 0 once the gift is ready.
    int leftSecond = 0;
    // Real time of the last tick.
    double time = 0.0;
    // Where the fetch runs; the platform's own worker when none is set.
    BackgroundWorker* worker = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GetNetworkTime();
    // The player takes the gift: the next one is three hours from now.
    void CalculateTheLastGotFreeGiftDateTime();
    void OnApplicationPause(bool paused);

    bool NetworkTimeCompleted() const override { return getNetworkTimeCompleted; }
    DateTime LastGotDateTime() const override { return lastGotDateTime; }

private:
    void CollectNetworkTime();
    void CalculateLeftSecond();
    void TimeBackwards();
    void DestroyTimeThread();

    Platform* platform_ = nullptr;
    int pauseListener_ = 0;
};

}  // namespace brim
