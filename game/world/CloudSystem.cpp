/*
 * Spawns and removes clouds around the camera's position, or around the origin when there is no
 * camera. Two repeating timers drive it: one tries to add a cloud every half second up to
 * maxCount, the other drops distant ones every second. PersetCloud adds some at once, and both
 * ways of adding end in PlaceCloud, which may refuse a spot.
 */
#include "game/world/CloudSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/world/Cloud.h"
#include "game/world/MyRandom.h"

namespace brim {

void CloudSystem::Awake() {
    // For the whole run: clouds follow the camera wherever it goes.
    InvokeRepeating("InstantiateCloud", 0.5, 0.5, [this] { InstantiateCloud(); });
    InvokeRepeating("CheckDistance", 1.0, 1.0, [this] { CheckDistance(); });
}

Vector3 CloudSystem::Rig() const { return gameCamera ? gameCamera->transform().position() : Vector3{}; }

void CloudSystem::PersetCloud() {
    // The upper bound is excluded, so this gives 1 to 3 attempts; each can still fail the spacing
    // test.
    const int count = Random::Range(1, 4);
    for (int i = 0; i < count; ++i) PersetInstantiateCloud();
}

void CloudSystem::PersetInstantiateCloud() {
    const float a = static_cast<float>(Random::Range(-90, 90)), b = static_cast<float>(Random::Range(-90, 90));
    PlaceCloud(Rig() + Vector3{a, Height, b});
}

void CloudSystem::InstantiateCloud() {
    // References to clouds destroyed elsewhere are removed first, or they would use up places
    // under maxCount.
    std::erase_if(clouds, [](const Ref<GameObject>& c) { return !c; });
    if (static_cast<int>(clouds.size()) >= maxCount) return;
    PlaceCloud(Rig() + MyRandom::BetweenTwoSpheresRandomPoint2D(90.0f, 300.0f));
}

void CloudSystem::CheckDistance() {
    const Vector3 rig = Rig();
    // Walking backwards keeps the indices still to be visited valid after an erase.
    for (auto i = clouds.size(); i-- > 0;) {
        GameObject* cloud = clouds[i].get();
        if (cloud && (cloud->transform().position() - rig).sqrMagnitude() <= KeepDistanceSqr) continue;
        if (cloud) scene().Destroy(*cloud);
        clouds.erase(clouds.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool CloudSystem::PlaceCloud(const Vector3& c) {
    // The candidate is put at cloud height, so the rig's own height doesn't count towards the
    // spacing. An offset of 42 by 56 gives 1764 + 3136 = 4900, exactly 70 units, which is still
    // allowed.
    const Vector3 check{c.x, Height, c.z};
    for (const Ref<GameObject>& cloud : clouds)
        if (cloud && (cloud->transform().position() - check).sqrMagnitude() < MinSpacingSqr) return false;
    if (cloudTemplates.empty()) return false;
    const GameObject* tmpl = cloudTemplates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(cloudTemplates.size())))].get();
    if (!tmpl) return false;
    const float angle = static_cast<float>(Random::Range(0, 360));
    GameObject& cloud = scene().Instantiate(*tmpl);
    cloud.transform().SetPosition({c.x - 30.0f, Height, c.z - 30.0f});
    cloud.transform().SetEulerAngles({0, angle, 0});
    cloud.SetActive(true);
    if (auto* drift = cloud.GetComponent<Cloud>()) {
        drift->speed = Speed;
        drift->myTransform = &cloud.transform();
    }
    clouds.emplace_back(&cloud);
    return true;
}

}  // namespace brim
