/*
 * Passes cars that enter the trigger to Drowned, skipping destroyed ones and colliders without a
 * car.
 */
#include "game/world/Water.h"

#include "game/world/WorldServices.h"

namespace brim {

void Water::OnTriggerEnter(Collider& other) {
    WorldCarApi* car = WorldCarApi::Of(other);
    if (car && !car->IsDestroyed()) car->Drowned();
}

}  // namespace brim
