#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/CopyReserve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace brim {

// Keeps creating computer cars around the camera rig during a match while survivors left
// outnumber the cars alive; stronger models grow likelier as the count falls.
class CarCreater : public Behaviour<CarCreater> {
public:
    static constexpr float SearchRange = 75.0f;
    static constexpr float EntrySpeed = 80.0f;
    static constexpr double RetryDelay = 1.0;
    // Copies made ahead of use for each entry of `cars`; a taken one is made again
    // TopUpDelay later, one at a time, so that no entry copies a car while it drives in.
    static constexpr std::size_t ReadyPerEntry = 2;
    static constexpr double TopUpDelay = 1.0;
    // The last this many templates form tiers 1 to 5; the rest are ordinary.
    static constexpr int TieredModels = 20;
    static constexpr int TierCount = 6;

    Vector2 instantiateRangeX{100.0f, 2900.0f};
    Vector2 instantiateRangeZ{100.0f, 2900.0f};
    Ref<GameObject> player;  // the camera rig; empty until found
    // Ordinary to strongest; at least 21.
    std::vector<Ref<GameObject>> cars;
    Vector3 instantiatePoint;
    std::uint32_t layer = PhysicsWorld::kDefaultRaycastLayers;
    std::optional<RaycastHit> rayHit;

    void Awake() override;
    void Active();
    void Reset();
    void FindPlayer();
    void InstantiateCar();
    Routine InstantiateCar2();
    Routine FindInstantiatePoint(Ref<GameObject> target, float range);
    bool IsOutRange(const Vector3& position) const;

    // The tier for `survivorsLeft` and a draw a of 1 to 100.
    static int TierOf(int survivorsLeft, int a);
    // The template indices [first, last) of a tier among `count` templates.
    static std::pair<int, int> TierIndices(int tier, int count);
    // Draws a, then an index of its tier; -1 without templates.
    int ChooseTemplate() const;
    // Brings every template's ready copies up to ReadyPerEntry for each of its entries, at
    // load and as a match is reset, when no frame of play pays for them. A car enters from
    // a ready copy while its template has one, so the frame it enters copies nothing; without
    // one it is copied on the spot.
    void PrepareCopies();
    std::size_t ReadyCopyCount(const GameObject& carTemplate) const;

private:
    // A new car of `carTemplate` at `at`, from a ready copy when there is one.
    GameObject& Enter(GameObject& carTemplate, const Vector3& at);

    CopyReserve ready_;
};

}  // namespace brim
