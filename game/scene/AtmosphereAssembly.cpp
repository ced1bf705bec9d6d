#include "game/scene/AtmosphereAssembly.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/match/GameManager.h"
#include "game/scene/VehicleAssembly.h"
#include "game/world/AmbientSystem.h"
#include "game/world/Cloud.h"
#include "game/world/CloudSystem.h"
#include "game/world/CarSprayOfWaterTrigger.h"
#include "game/world/IslandData.h"
#include "game/world/SprayOfWater.h"

namespace brim {

namespace {

struct SetUp {
    const char* name;
    Vector3 euler;  // where the light shines to
    Color color;
    float intensity, shadowStrength;
};

// Low warm light from the east, high white noon, low orange light from the west, dim blue night.
// With the grey ambient light a high sun of more than about 0.7 washes the sand and the
// water out to white.
const SetUp kSetUps[] = {
    {"Morning", {32, 65, 0}, {1.0f, 0.88f, 0.72f, 1}, 0.95f, 0.7f},
    {"Noon", {68, -30, 0}, {1.0f, 0.98f, 0.94f, 1}, 0.7f, 0.8f},
    {"Sunset", {28, -115, 0}, {1.0f, 0.62f, 0.38f, 1}, 0.9f, 0.75f},
    {"Night", {55, 20, 0}, {0.5f, 0.6f, 1.0f, 1}, 0.45f, 0.5f},
};

// A cloud of a few flattened puffs that only throws its shadow: drawn, it would hide the
// island from a camera that looks down through it.
struct Puff {
    float x, z, size;
};

GameObject& CloudTemplate(Scene& scene, const std::string& name, std::initializer_list<Puff> puffs, Vector3 drift) {
    GameObject& cloud = scene.CreateTemplate(name);
    auto shadow = Material::Lit({1, 1, 1, 1});
    shadow->shadowOnly = true;
    for (const Puff& p : puffs) {
        GameObject& puff = scene.CreateObject("Puff", &cloud);
        puff.transform().SetLocalPosition({p.x, 0, p.z});
        puff.transform().SetLocalScale({p.size, p.size * 0.25f, p.size * 0.8f});
        auto& r = puff.AddComponent<MeshRenderer>(Mesh::Sphere(0.5f, 14, 8), shadow);
        r.receiveShadows = false;
    }
    cloud.AddComponent<Cloud>().moveDirection = drift;
    return cloud;
}

GameObject& SprayTemplate(Scene& scene) {
    GameObject& spray = scene.CreateTemplate("SprayOfWater");
    spray.AddComponent<SprayOfWater>();
    GameObject& fx = scene.CreateObject("Drops", &spray);
    fx.transform().SetLocalPosition({0, 0.2f, -1.6f});
    fx.transform().SetLocalEulerAngles({300, 180, 0});  // up and back from under the car
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.startColor = {0.93f, 0.97f, 1.0f, 0.9f};
    ps.startSpeed = {4.0f, 7.0f};
    ps.startLifetime = {0.5f, 0.9f};
    // Drops big enough to read from the camera's height, spreading as they fall.
    ps.startSize = {0.6f, 1.3f};
    ps.endSizeScale = 1.8f;
    ps.gravityModifier = 1.0f;
    ps.rateOverTime = 90.0f;
    // Drawn after the water's surfaces, which would otherwise cover the drops.
    ps.renderQueue = Material::Transparent + 50;
    ps.shapeAngle = 30.0f;
    ps.shapeRadius = 0.8f;
    ps.simulationSpace = ParticleSpace::World;
    ps.looping = true;
    ps.playOnAwake = true;
    return spray;
}

}  // namespace

AmbientSystem& AtmosphereAssembly::BuildAmbient(Scene& scene) {
    GameObject& obj = scene.CreateObject("AmbientSystem");
    auto& ambient = obj.AddComponent<AmbientSystem>();
    for (const SetUp& s : kSetUps) {
        GameObject& setUp = scene.CreateObject(s.name, &obj);
        setUp.transform().SetEulerAngles(s.euler);
        auto& light = setUp.AddComponent<Light>();
        light.color = s.color;
        light.intensity = s.intensity;
        light.shadowStrength = s.shadowStrength;
        setUp.SetActive(false);
        ambient.ambientlLights.emplace_back(&setUp);
    }
    // Noon until the first draw, so the stand-by screen is lit too.
    ambient.ambientlLights[AmbientSystem::NoonSetUp]->SetActive(true);
    return ambient;
}

CloudSystem& AtmosphereAssembly::BuildClouds(Scene& scene, GameObject* cameraRig) {
    GameObject& obj = scene.CreateObject("CloudSystem");
    auto& clouds = obj.AddComponent<CloudSystem>();
    clouds.gameCamera = cameraRig;
    clouds.maxCount = 6;
    clouds.cloudTemplates = {
        &CloudTemplate(scene, "Cloud_A", {{0, 0, 26}, {14, 6, 20}, {-12, -4, 18}, {4, -10, 16}}, {1, 0, 0.35f}),
        &CloudTemplate(scene, "Cloud_B", {{0, 0, 34}, {20, -8, 22}, {-18, 10, 24}}, {0.8f, 0, 0.6f}),
        &CloudTemplate(scene, "Cloud_C", {{0, 0, 18}, {10, 8, 14}, {-9, 5, 12}}, {1, 0, 0.2f}),
    };
    return clouds;
}

void AtmosphereAssembly::AddSprayTriggers(Scene& scene, const std::vector<GameObject*>& carTemplates) {
    if (PhysicsWorld* physics = scene.Get<PhysicsWorld>()) {
        const IslandData island;
        for (int layer = 0; layer < 32; ++layer)
            physics->IgnoreLayerCollision(SprayLayer, layer, layer != island.volumeLayer && layer != island.groundLayer);
    }
    GameObject& spray = SprayTemplate(scene);
    const AudioClip hiss = AudioClip::Load(VehicleAssembly::DefaultAssetsRoot() + "/sounds/WaterSpray.wav");
    for (GameObject* car : carTemplates) {
        if (!car || car->transform().Find("SprayOfWaterTrigger")) continue;
        GameObject& volume = scene.CreateObject("SprayOfWaterTrigger", car);
        volume.layer = SprayLayer;
        volume.transform().SetLocalPosition({0, 0.3f, 0});
        auto& box = volume.AddComponent<BoxCollider>();
        box.size = {2.0f, 0.6f, 4.0f};
        box.isTrigger = true;
        auto& trigger = volume.AddComponent<CarSprayOfWaterTrigger>();
        trigger.sprayOfWater_Template = &spray;
        trigger.audioClip2 = hiss;
    }
}

AmbientSystem& AtmosphereAssembly::Build(Scene& scene, GameManager& manager, GameObject* cameraRig,
                                         const std::vector<GameObject*>& carTemplates) {
    AmbientSystem& ambient = BuildAmbient(scene);
    manager.ambientSystem = &ambient;
    manager.cloudSystem = &BuildClouds(scene, cameraRig);
    AddSprayTriggers(scene, carTemplates);
    return ambient;
}

}  // namespace brim
