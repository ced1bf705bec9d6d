/*
 * Moves its object along moveDirection by speed times the frame's duration, so the drift doesn't
 * depend on frame rate.
 */
#include "game/world/Cloud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace brim {

void Cloud::Active(float _speed) {
    myTransform = &transform();
    speed = _speed;
}

void Cloud::Update() {
    Transform& t = myTransform ? *myTransform : transform();
    t.SetPosition(t.position() + moveDirection * (speed * time().deltaTime));
}

}  // namespace brim
