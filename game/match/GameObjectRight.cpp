/*
 * Records the prop's pose at Start, then compares its position with that pose every 10 seconds,
 * the first time after a random 1 to 10 seconds.
 */
#include "game/match/GameObjectRight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"

namespace brim {

void GameObjectRight::Start() {
    originWorldPosition = transform().position();
    originWorldEulerAngles = transform().eulerAngles();
    InvokeRepeating("Right", Random::Range(1.0f, 10.0f), 10.0, [this] { Right(); });
}

void GameObjectRight::Right() {
    // Squared lengths avoid a root: the limit is 200 * 200 = 40000, and a drift of exactly 200
    // stays.
    if ((transform().position() - originWorldPosition).sqrMagnitude() <= kMaxDrift * kMaxDrift) return;
    if (auto* body = gameObject().GetComponent<Rigidbody>()) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
    transform().SetPosition(originWorldPosition);
    transform().SetEulerAngles(originWorldEulerAngles);
}

}  // namespace brim
