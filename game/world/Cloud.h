#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brim {

// A cloud drifting over the island; its shadow moves over the ground with it.
class Cloud : public Behaviour<Cloud> {
public:
    Transform* myTransform = nullptr;
    Vector3 moveDirection{1, 0, 0.3f};  // world direction, from the template
    float speed = 0.0f;                 // units per second

    void Active(float _speed);
    void Update() override;
};

}  // namespace brim
