#include "game/menus/FreeGiftTimer.h"

#include <cstdint>
#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/match/PlayerInformation.h"
#include "game/match/TimeTools.h"

namespace brim {

void FreeGiftTimer::Start() {
    if (!worker) worker = scene().Get<BackgroundWorker>();
    if (!worker) worker = &BackgroundWorker::ForThisPlatform();
    platform_ = scene().Get<Platform>();
    if (platform_)
        pauseListener_ = platform_->AddPauseListener([self = Ref<FreeGiftTimer>(this)](bool paused) {
            if (self) self->OnApplicationPause(paused);
        });
    GetNetworkTime();
}

void FreeGiftTimer::OnDestroy() {
    if (platform_ && scene().Get<Platform>() == platform_) platform_->RemovePauseListener(pauseListener_);
    getNetworkTimeThread.Abandon();
}

void FreeGiftTimer::OnApplicationPause(bool /*paused*/) { needGetNewTime = true; }

void FreeGiftTimer::GetNetworkTime() {
    CancelInvoke("DestroyTimeThread");
    canGetGift = false;
    getNetworkTimeCompleted = false;
    startTimeBackwards = false;
    getNetworkTimeThread.Abandon();
    getNetworkTimeThread = BackgroundCall<DateTime>::Start(*worker, [] { return TimeTools::GetNistTime(); });
    Invoke("DestroyTimeThread", WatchdogSeconds, [this] { DestroyTimeThread(); });
}

void FreeGiftTimer::DestroyTimeThread() {
    getNetworkTimeThread.Abandon();
    if (!getNetworkTimeCompleted) GetNetworkTime();
}

// The tick comes before the new date is taken in, so the first tick of a fetch falls on
// the frame after it.
void FreeGiftTimer::Update() {
    if (needGetNewTime) {
        needGetNewTime = false;
        GetNetworkTime();
    }
    TimeBackwards();
    CollectNetworkTime();
}

void FreeGiftTimer::CollectNetworkTime() {
    if (!getNetworkTimeThread.running()) return;
    const std::optional<DateTime> fetched = getNetworkTimeThread.Take();
    if (!fetched) return;
    lastGotDateTime = *fetched;
    getNetworkTimeCompleted = true;
    CalculateLeftSecond();
}

void FreeGiftTimer::CalculateLeftSecond() {
    const DateTime last = TimeTools::StringToDateTime(PlayerInformation::TheLastGotFreeGiftDateTime());
    const int passed = TimeTools::GetTheLastDateTimeToTargetDateTimePassedSecond(lastGotDateTime, last);
    // Wraps like 32-bit arithmetic: a date further off than the int range (the "no date"
    // of year 1 against a stored one) lands below 0, so the gift is ready.
    const std::int64_t wide = static_cast<std::int64_t>(PlayerInformation::nextFreeGiftNeedSecond.load()) - passed;
    leftSecond = static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
    startTimeBackwards = true;
    if (leftSecond <= 0) leftSecond = 0;
}

void FreeGiftTimer::TimeBackwards() {
    if (!startTimeBackwards) return;
    const double now = scene().time().unscaledTime;
    if (now - time < 1.0) return;
    leftSecond -= 1;
    time = now;
    canGetGift = leftSecond <= 0;
}

void FreeGiftTimer::CalculateTheLastGotFreeGiftDateTime() {
    const DateTime gift = lastGotDateTime.AddSeconds(std::llabs(static_cast<long long>(leftSecond)));
    PlayerInformation::SetFreeGiftTime(gift.ToString());
    leftSecond = PlayerInformation::nextFreeGiftNeedSecond.load();
    // At once rather than at the next tick: a second tap within that second would take
    // the gift again and push the next one three more hours away.
    canGetGift = false;
}

}  // namespace brim
