#pragma once
#include "engine/core/Component.h"

namespace brim {

// The sea's trigger volume: a car that drives into it drowns.
class Water : public Behaviour<Water> {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace brim
