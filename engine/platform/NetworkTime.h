#pragma once
#include "engine/platform/DateTime.h"

namespace brim {

// Where the game learns the current UTC date-time for the free gift and the
// weekly reset. May block; callers run it off the main thread.
class NetworkTime {
public:
    virtual ~NetworkTime() = default;
    virtual DateTime FetchUtcNow() = 0;

    // The source until a real time server is wired in: this device's clock.
    // It can be set wrong by the player, which only moves their own gift and
    // week; nothing shared depends on it.
    static NetworkTime& SystemClock();
};

}  // namespace brim
