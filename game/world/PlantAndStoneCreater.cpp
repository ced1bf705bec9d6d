/*
 * Scatters objects around the player and removes those left behind. Create keeps adding around the
 * player's car, while PresetPlant fills the surroundings of a start point after a reset. Both test
 * a candidate with TooClose and hand it to PlaceAt, which reads the ground and copies a template.
 * They share the transforms list, which serves as the population count, the spacing check and the
 * list that the distance checks prune.
 */
#include "game/world/PlantAndStoneCreater.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/world/MyRandom.h"

namespace brim {

void PlantAndStoneCreater::Start() {
    StartCoroutine("Create", Create());
    InvokeRepeating("CheckDistance", 0.5, 0.5, [this] { CheckDistance(); });
}

void PlantAndStoneCreater::PresetPlant(const Vector3& position,
                                       DelegateFindInstantiatePoint delegateFindInstantiatePoint) {
    // Pruning comes first because the preset counts whatever is still in transforms: with 10
    // objects left near the camera it would place nothing new.
    CheckDistance_GameCamera();
    // A preset still under way from a reset just before would place around the old point.
    StopCoroutine("PresetPlant2");
    StartCoroutine("PresetPlant2", PresetPlant2(position, std::move(delegateFindInstantiatePoint)));
}

void PlantAndStoneCreater::RemoveFartherThan(const Vector3& from) {
    // Walks backwards, so an erase shifts only entries already visited. References that have
    // become null are dropped here too, otherwise they would still count toward the limits.
    for (std::size_t i = transforms.size(); i-- > 0;) {
        GameObject* obj = transforms[i].get();
        // Compares squared lengths, which saves the root; an object at exactly 200 units stays.
        if (obj && (obj->transform().position() - from).sqrMagnitude() <= kRemoveSqr) continue;
        if (obj) scene().Destroy(*obj);
        transforms.erase(transforms.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void PlantAndStoneCreater::CheckDistance_GameCamera() {
    if (gameCamera) RemoveFartherThan(gameCamera->transform().position());
}

void PlantAndStoneCreater::CheckDistance() {
    if (gameCamera && gameCamera->player) RemoveFartherThan(gameCamera->player->transform().position());
}

void PlantAndStoneCreater::RandomAngle(GameObject& go) {
    // The upper bound is exclusive, so k runs from 1 to 4 and the angle is 0, 90, 180 or 270
    // degrees.
    int k = Random::Range(1, 5);
    go.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f * static_cast<float>(k - 1), 0.0f));
}

void PlantAndStoneCreater::RandomScale(float min, float max, GameObject& go) {
    float s = Random::Range(min, max);
    go.transform().SetLocalScale({s, s, s});
}

// Height counts in the distance as well. Offsets of 12 in x and 16 in z on level ground give 144 +
// 256 = 400, which is just far enough.
bool PlantAndStoneCreater::TooClose(const Vector3& c) const {
    for (const Ref<GameObject>& t : transforms)
        if (t && (t->transform().position() - c).sqrMagnitude() < kMinSpacingSqr) return true;
    return false;
}

// Picks a template at random and records the copy in transforms. Null means there was nothing to
// copy, and callers then skip scale and angle along with their random draws.
GameObject* PlantAndStoneCreater::PlaceOne(const std::vector<Ref<GameObject>>& templates, const Vector3& at) {
    if (templates.empty()) return nullptr;
    const Ref<GameObject>& t = templates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(templates.size())))];
    if (!t) return nullptr;
    GameObject& copy = scene().Instantiate(*t, at, Quaternion::identity());
    transforms.emplace_back(copy);
    return &copy;
}

// Looks for cars before it looks at the ground, so a blocked spot costs no template draw. The
// result names the surface found, even when the template list for it was empty and no object
// appeared.
PlantAndStoneCreater::Placed PlantAndStoneCreater::PlaceAt(const Vector3& c) {
    PhysicsWorld* physics = scene().Get<PhysicsWorld>();
    if (physics && carLayers &&
        physics->SphereCast({c.x, kRayHeight, c.z}, kCarClearance, Vector3::down(), kRayLength, carLayers, true))
        return Placed::Miss;
    // The ray starts at y = 100 and is 110 long, so it finds ground down to y = -10.
    hit = physics ? physics->Raycast({c.x, kRayHeight, c.z}, Vector3::down(), kRayLength, layer, true)
                  : std::nullopt;
    if (!hit || !hit->collider) return Placed::Miss;
    const Collider& ground = *hit->collider;
    const Vector3 at = hit->point;
    if (ground.CompareTag("Lawn") || ground.CompareTag("Desert")) {
        const bool lawn = ground.CompareTag("Lawn");
        // A roll from 1 to 100: up to 10 gives a stone, 11 to 50 a building, and the rest a tree
        // or a cactus by surface.
        int t = Random::Range(1, 101);
        if (t <= 10) {
            if (GameObject* go = PlaceOne(stone_Templates, at)) {
                RandomScale(1.0f, 1.4f, *go);
                RandomAngle(*go);
            }
        } else if (t <= 50) {
            if (GameObject* go = PlaceOne(lawn ? lawnBuilding_Templates : desertBuilding_Templates, at)) RandomAngle(*go);
        } else if (GameObject* go = PlaceOne(lawn ? tree_Templates : cactus_Templates, at)) {
            RandomScale(1.0f, 1.5f, *go);
            RandomAngle(*go);
        }
        return lawn ? Placed::Lawn : Placed::Desert;
    }
    if (ground.CompareTag("Mountain")) {
        if (GameObject* go = PlaceOne(tree_Templates, at)) {
            // The angle is drawn before the scale here, the other way round from the lawn;
            // swapping them would change a seeded run.
            RandomAngle(*go);
            RandomScale(1.0f, 1.5f, *go);
        }
        return Placed::Mountain;
    }
    if (ground.CompareTag("Sandbeach")) {
        if (GameObject* go = PlaceOne(sandbeach_Template, at)) {
            RandomScale(1.0f, 1.4f, *go);
            RandomAngle(*go);
        }
        return Placed::Sandbeach;
    }
    return Placed::Nothing;
}

// Makes at most one attempt every two frames and never ends by itself; at kMaxCount it idles until
// pruning makes room.
Routine PlantAndStoneCreater::Create() {
    for (;;) {
        if (gameCamera && gameCamera->player && static_cast<int>(transforms.size()) < kMaxCount) {
            const Vector3 car = gameCamera->player->transform().position();
            const Vector3 c = car + MyRandom::BetweenTwoSpheresRandomPoint2D(75.0f, 100.0f);
            if (!TooClose(c)) PlaceAt(c);
        }
        co_await NextFrame();
        co_await NextFrame();
    }
}

// The position is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first wait.
Routine PlantAndStoneCreater::PresetPlant2(Vector3 position,
                                           DelegateFindInstantiatePoint delegateFindInstantiatePoint) {
    const int failureLimit = kPresetFailureLimit;
    // Successes do not reset this count, so the 100th failure ends the preset even when fewer than
    // 10 objects stand.
    int failures = 0;
    if (delegateFindInstantiatePoint) delegateFindInstantiatePoint();
    while (static_cast<int>(transforms.size()) < kPresetCount) {
        const float a = static_cast<float>(Random::Range(-75, 76));
        const float b = static_cast<float>(Random::Range(-75, 76));
        const Vector3 c{position.x + a, position.y, position.z + b};
        const float dx = c.x - position.x, dz = c.z - position.z;
        // Offsets of 6 and 8 give 100, below 196, and are refused; 10 and 10 give 200 and pass.
        const bool onStart = dx * dx + dz * dz < kCarClearance * kCarClearance;
        Placed placed = TooClose(c) || onStart ? Placed::Miss : PlaceAt(c);
        if (placed == Placed::Lawn || placed == Placed::Desert || placed == Placed::Sandbeach) {
            co_await NextFrame();
            continue;
        }
        // A tree stands on a mountain all the same, but the preset counts it as a failure.
        if (++failures >= failureLimit) co_return;
        co_await NextFrame();
    }
}

}  // namespace brim
