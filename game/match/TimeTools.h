#pragma once
#include <string_view>

#include "engine/platform/DateTime.h"

namespace brim {

class NetworkTime;

// Date helpers for the weekly reset and the free-gift countdown.
class TimeTools {
public:
    // Lenient parse; anything unreadable is DateTime::MinValue().
    static DateTime StringToDateTime(std::string_view stringDateTime);

    // The latest day on or before dateTime that is lastDayOfWeek, at 00:00:00.
    // Before year 1 there is no such day; then the first day, 0001-01-01.
    static DateTime GetLastDay(const DateTime& dateTime, DayOfWeek lastDayOfWeek);

    // Whole seconds from thsLastDateTime to targetDateTime (negative when the
    // target is earlier), truncated toward zero and held at the int limits.
    static int GetTheLastDateTimeToTargetDateTimePassedSecond(const DateTime& targetDateTime,
                                                              const DateTime& thsLastDateTime);

    // The current UTC date-time from the time source; blocks as long as the
    // source does. Safe to call from the gift timer's worker thread.
    static DateTime GetNistTime();

    // Start-up may swap in another source (a network one, or a fixed clock in
    // tests); nullptr goes back to the system clock. The source must outlive
    // every GetNistTime call that may still be running.
    static void SetTimeSource(NetworkTime* source);
};

}  // namespace brim
