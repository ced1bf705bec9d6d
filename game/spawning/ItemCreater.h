#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/match/ServiceRef.h"
#include "game/vehicles/CarServices.h"

namespace brim {

// Drops random pickups in a ring around the camera rig during a match, and single pickups
// near a point on request (the supply events).
class ItemCreater : public Behaviour<ItemCreater> {
public:
    static constexpr int RingMin = 150;
    static constexpr int RingMax = 200;
    static constexpr float DropHeight = 1.5f;
    static constexpr double FirstDelay = 1.0;

    Vector2 instantiateRangeX{100.0f, 2900.0f};
    Vector2 instantiateRangeZ{100.0f, 2900.0f};
    Ref<GameObject> player;  // the camera rig; empty until found
    Vector3 instantiatePoint;
    // Set in the scene, or found by tag the first time a pickup is needed.
    ServiceRef<WeaponsAndItemsDepotApi> weaponsAndItemsDepot;
    std::uint32_t layer = PhysicsWorld::kDefaultRaycastLayers;
    std::optional<RaycastHit> rayHit;

    void Active();
    void Reset();
    void FindPlayer();
    void InstantiateItem();
    void InstantiateItem(const Vector3& instantiatePosition, int maxRange);
    Routine InstantiateItem2();
    Routine InstantiateItem2(Vector3 instantiatePosition, int maxRange);
    Routine FindInstantiatePoint(Vector3 originPosition, int minRange, int maxRange);
    bool IsOutRange(const Vector3& position) const;

    // Seconds to the next drop: a whole number from 5 to 30.
    static double NextDelay();

private:
    GameObject* TakeItem();
    Ref<Component> foundDepot_;
};

}  // namespace brim
