#pragma once
// The narrow faces of later subsystems that the world calls. The real classes derive from
// them beside Behaviour<T>; until they exist the world calls whatever implements them.
#include <string>

namespace brim {

class Collider;

// Car, as the world sees it: districts, the sea and bubble spots ask only this.
class WorldCarApi {
public:
    virtual ~WorldCarApi() = default;
    virtual int SurvivorId() const = 0;        // Car.id
    virtual bool IsComputerDriven() const = 0;  // Car.isAI
    virtual bool IsDestroyed() const = 0;       // Car.beDestroy
    virtual void Drowned() = 0;

    // The car that a solid collider belongs to through its rigid body, or null. A car's own
    // trigger volumes (its weapon range, its spray) reach far beyond the car, so they
    // never count as the car being there.
    static WorldCarApi* Of(const Collider& collider);
};

// The broadcast feed (tag "BroadcastSystem"), for the district lines.
class BroadcastFeedApi {
public:
    virtual ~BroadcastFeedApi() = default;
    virtual void AddNewBroadcastMessage(const std::string& message) = 0;
};

}  // namespace brim
