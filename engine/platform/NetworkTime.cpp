/*
 * Backs the abstract UTC time source with the device clock, through one instance shared by
 * callers.
 */
#include "engine/platform/NetworkTime.h"

namespace brim {

namespace {

class SystemClockTime final : public NetworkTime {
public:
    DateTime FetchUtcNow() override { return DateTime::UtcNow(); }
};

}  // namespace

NetworkTime& NetworkTime::SystemClock() {
    static SystemClockTime clock;
    return clock;
}

}  // namespace brim
