/*
 * Passes the player's car entering this volume on to the district system, ignoring computer-driven
 * cars and other colliders.
 */
#include "game/world/District.h"

#include "game/world/WorldServices.h"

namespace brim {

void District::OnTriggerEnter(Collider& other) {
    WorldCarApi* car = WorldCarApi::Of(other);
    if (!car || car->IsComputerDriven() || !districtSystem) return;
    districtSystem->PlayerEnterNewDistrict(districtName);
}

}  // namespace brim
