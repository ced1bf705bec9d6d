/*
 * Does the date arithmetic behind the weekly reset and gift countdown, and fetches the current
 * time from a source that can be swapped while another thread reads it.
 */
#include "game/match/TimeTools.h"

#include <atomic>
#include <climits>

#include "engine/platform/NetworkTime.h"

namespace brim {

namespace {

// Read on the worker thread, set on the main thread.
std::atomic<NetworkTime*> timeSource{nullptr};

}  // namespace

DateTime TimeTools::StringToDateTime(std::string_view stringDateTime) { return DateTime::Parse(stringDateTime); }

DateTime TimeTools::GetLastDay(const DateTime& dateTime, DayOfWeek lastDayOfWeek) {
    const int now = static_cast<int>(dateTime.DayOfWeek());
    const int want = static_cast<int>(lastDayOfWeek);
    // The second % 7 keeps the result in 0 to 6: now 0 and want 1 give -1, then 6 days back; equal
    // days give 0.
    const int back = ((now - want) % 7 + 7) % 7;
    // AddDays stops at the first day instead of walking past it.
    return dateTime.Date().AddDays(-back);
}

int TimeTools::GetTheLastDateTimeToTargetDateTimePassedSecond(const DateTime& targetDateTime,
                                                              const DateTime& thsLastDateTime) {
    const std::int64_t s = (targetDateTime - thsLastDateTime).Seconds();
    // An int holds about 68 years of seconds, so a very old date would overflow without these
    // limits.
    if (s > INT_MAX) return INT_MAX;
    if (s < INT_MIN) return INT_MIN;
    return static_cast<int>(s);
}

DateTime TimeTools::GetNistTime() {
    // Loaded once, so a swap to nullptr between the test and the use cannot matter.
    NetworkTime* source = timeSource.load(std::memory_order_acquire);
    return (source != nullptr ? *source : NetworkTime::SystemClock()).FetchUtcNow();
}

void TimeTools::SetTimeSource(NetworkTime* source) { timeSource.store(source, std::memory_order_release); }

}  // namespace brim
