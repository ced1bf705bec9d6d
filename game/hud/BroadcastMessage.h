#pragma once
#include "engine/core/Component.h"

namespace brim {

// On the feed's line template; the line's own display animation calls DestroyMessage at its end.
class BroadcastMessage : public Behaviour<BroadcastMessage> {
public:
    void DestroyMessage();
};

}  // namespace brim
