#pragma once

namespace brim {

// The kinds of line the broadcast feed posts.
enum class GameBroadcastEventType {
    Welcome = 0,
    SurvivorBeKilledWithGunDown = 1,
    SurvivorBeKilledWithExplosion = 2,
    SurvivorDrowned = 3,
    SurvivorDrowningBeKilledWithPoison = 4,
    ACertainAreaIsFierceFighting = 5,
    SuppliesHaveBeenPutToTheSafetyPoint = 6,
    SupplyPlaneCrashedInACertainAreaALargeNumberOfScatteredSupplies = 7,
    TheSafetyPointChange = 8,
};

}  // namespace brim
