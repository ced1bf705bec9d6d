#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/hud/GameCamera.h"

namespace brim {

// Dresses the island with loose trees, cacti, stones, buildings and beach objects around
// the player: a ray straight down picks what the ground's surface tag allows there.
class PlantAndStoneCreater : public Behaviour<PlantAndStoneCreater> {
public:
    // The reset's next step (the player's ground search), called as the preset begins.
    using DelegateFindInstantiatePoint = std::function<void()>;

    static constexpr int kMaxCount = 100;
    static constexpr int kPresetCount = 10;
    static constexpr int kPresetFailureLimit = 100;
    static constexpr float kMinSpacingSqr = 400.0f;  // 20 units
    static constexpr float kRemoveSqr = 40000.0f;   // 200 units
    static constexpr float kRayHeight = 100.0f;
    static constexpr float kRayLength = 110.0f;
    // Nothing is dropped this near a car, nor this near the start point before the player's
    // car stands there: a barn appearing over a car buried it, and its solid, whose floor is
    // the ground, pushed the car down through the ground. The widest building's corner plus
    // half the longest car.
    static constexpr float kCarClearance = 14.0f;

    // What one placement attempt came to.
    enum class Placed { Miss, Nothing, Lawn, Desert, Mountain, Sandbeach };

    std::vector<Ref<GameObject>> tree_Templates;
    std::vector<Ref<GameObject>> cactus_Templates;
    std::vector<Ref<GameObject>> stone_Templates;
    std::vector<Ref<GameObject>> lawnBuilding_Templates;
    std::vector<Ref<GameObject>> desertBuilding_Templates;
    std::vector<Ref<GameObject>> sandbeach_Template;
    // The scattered objects that exist, in creation order.
    std::vector<Ref<GameObject>> transforms;
    Ref<GameCamera> gameCamera;
    std::optional<RaycastHit> hit;
    // Ground layers. River volumes sit on them too, so the ray stops on water.
    std::uint32_t layer = PhysicsWorld::kDefaultRaycastLayers;
    // Layers of the cars' cores, which keep the scatter clear of them; none by default.
    std::uint32_t carLayers = 0;

    void Start() override;

    void PresetPlant(const Vector3& position, DelegateFindInstantiatePoint delegateFindInstantiatePoint);
    void CheckDistance_GameCamera();
    void CheckDistance();
    void RandomAngle(GameObject& go);
    void RandomScale(float min, float max, GameObject& go);
    Routine Create();

    // One placement at candidate c: ray, surface tag, copy, scale and angle. A car within
    // kCarClearance of c is a miss.
    Placed PlaceAt(const Vector3& c);
    // Some scattered object lies closer than 20 units to c.
    bool TooClose(const Vector3& c) const;

private:
    Routine PresetPlant2(Vector3 position, DelegateFindInstantiatePoint delegateFindInstantiatePoint);
    GameObject* PlaceOne(const std::vector<Ref<GameObject>>& templates, const Vector3& at);
    void RemoveFartherThan(const Vector3& from);
};

}  // namespace brim
