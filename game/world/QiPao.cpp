/*
 * Counts the player's colliders inside the trigger, starting the bubbles on the first entry and
 * stopping them on the last exit.
 */
#include "game/world/QiPao.h"

#include "game/world/WorldServices.h"

namespace brim {

namespace {
bool IsPlayerCar(const Collider& other) {
    WorldCarApi* car = WorldCarApi::Of(other);
    return car && car->SurvivorId() == QiPao::kPlayerId;
}
}  // namespace

void QiPao::OnTriggerEnter(Collider& other) {
    if (!IsPlayerCar(other)) return;
    if (playerCollidersInside++ == 0 && particleSystem) particleSystem->Play();
}

void QiPao::OnTriggerExit(Collider& other) {
    // An exit without a counted entry is ignored, so the count cannot go negative.
    if (!IsPlayerCar(other) || playerCollidersInside == 0) return;
    if (--playerCollidersInside == 0 && particleSystem) particleSystem->Stop();
}

}  // namespace brim
