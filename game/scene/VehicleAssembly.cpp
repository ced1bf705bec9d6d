/*
 * Turns car model data into scene templates. Build reads the roster, prepares the fire and the
 * sounds once, and has BuildTemplate make one template for each distinct model name. BuildTemplate
 * adds the colliders, wheels, body pieces, gunners and effects under one root and joins them by
 * pointers, so a component has to exist before the line that takes its address. The helpers at the
 * top make the materials, particle systems and gunner mounts it uses. The heart blocks are
 * separate from the cars, and Build makes them only when the scene has the tagged manager object.
 */
#include "game/scene/VehicleAssembly.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/AssetsDir.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIAtlas.h"
#include "game/combat/FireControlSystem.h"
#include "game/combat/Weapon.h"
#include "game/content/CarReader.h"
#include "game/hud/HpUI.h"
#include "game/hud/HpUIManager.h"
#include "game/match/GameObjectPool.h"
#include "game/match/GamePool.h"
#include "game/scene/CombatAssembly.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarChangeColor.h"
#include "game/vehicles/CarInfo.h"
#include "game/vehicles/CarPhysicsSimulationAnimation.h"
#include "game/vehicles/CarUIs.h"
#include "game/vehicles/SimpleCarController.h"
#include "game/vehicles/TurboEffect.h"
#include "game/vehicles/Wheel.h"

namespace brim {

namespace {
// The looks every model shares; "paint" is the model's first colour.
std::shared_ptr<Material> Look(const std::string& name) {
    if (name == "glass") return Material::Lit({0.18f, 0.26f, 0.36f, 1});
    if (name == "trim") return Material::Lit({0.2f, 0.2f, 0.22f, 1});
    if (name == "tyre") return Material::Lit({0.07f, 0.07f, 0.08f, 1});
    if (name == "white") return Material::Lit({0.93f, 0.93f, 0.9f, 1});
    if (name == "accent") return Material::Lit({0.85f, 0.55f, 0.15f, 1});
    if (name == "light") return Material::SelfIlluminated({1.0f, 0.95f, 0.6f, 1});
    if (name == "siren_red") return Material::SelfIlluminated({1.0f, 0.1f, 0.1f, 1});
    if (name == "siren_blue") return Material::SelfIlluminated({0.15f, 0.3f, 1.0f, 1});
    // An unknown name ends up here as plain grey instead of failing, so a misspelt material still
    // gives a visible piece.
    return Material::Lit({0.6f, 0.6f, 0.6f, 1});
}

// Makes one child of parent per piece. The caller passes the same looks map for the body and each
// turret, so a template has a single material object per look name, created when the first piece
// asks for it.
void AddPieces(Scene& scene, GameObject& parent, const std::vector<VehicleAssembly::Piece>& pieces,
               const std::shared_ptr<Material>& paint, std::map<std::string, std::shared_ptr<Material>>& looks) {
    int i = 0;
    for (const auto& p : pieces) {
        GameObject& obj = scene.CreateObject("Piece" + std::to_string(i++), &parent);
        obj.transform().SetLocalPosition(p.center);
        obj.transform().SetLocalEulerAngles(p.rotation);
        std::shared_ptr<Material> mat = paint;
        if (p.material != "paint") {
            auto& look = looks[p.material];
            if (!look) look = Look(p.material);
            mat = look;
        }
        obj.AddComponent<MeshRenderer>(p.BuildMesh(12), mat);
    }
}

// Makes one of the two turbo effects: a single burst or a flame that runs until stopped. At 60
// particles a second living 0.15 to 0.3 seconds, the flame has roughly 9 to 18 in the air at once.
ParticleSystem& Exhaust(Scene& scene, GameObject& parent, const char* name, bool burst) {
    GameObject& obj = scene.CreateObject(name, &parent);
    obj.transform().SetLocalEulerAngles({0, 180, 0});  // out of the back
    auto& ps = obj.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.additive = true;
    ps.simulationSpace = ParticleSpace::World;
    ps.startColor = burst ? Color{1.0f, 0.8f, 0.3f, 1} : Color{0.3f, 0.6f, 1.0f, 1};
    ps.startLifetime = {0.15f, 0.3f};
    ps.startSpeed = {6.0f, 10.0f};
    ps.startSize = {0.4f, 0.7f};
    ps.endSizeScale = 0.3f;
    ps.shapeAngle = 8.0f;
    if (burst) {
        ps.looping = false;
        ps.duration = 0.3f;
        ps.rateOverTime = 0.0f;
        ps.bursts.push_back({0.0f, 20});
    } else {
        ps.rateOverTime = 60.0f;
    }
    return ps;
}

// A gunner on a mount: its detection sphere (sized by each weapon it arms) and its turret.
FireControlSystem& MountGunner(GameObject& mount, GameObject& turret) {
    // The mount needs this layer for the filtering BuildTemplate asks of SeparateDetectionLayers,
    // which lets the spheres meet car cores alone. Being a trigger, the sphere reports overlaps
    // and pushes nothing.
    mount.layer = FireControlSystem::SphereLayer;
    auto& sphere = mount.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    auto& gunner = mount.AddComponent<FireControlSystem>();
    gunner.sphereCollider = &sphere;
    gunner.turret = &turret;
    return gunner;
}

// The 270 degree turn points the emitter's forward axis straight up. At 25 particles a second
// living 0.6 to 1.2 seconds, about 15 to 30 are alight at once.
GameObject& FireTemplate(Scene& scene) {
    GameObject& fire = scene.CreateTemplate("CarFire");
    auto& ps = fire.AddComponent<ParticleSystem>();
    fire.transform().SetLocalEulerAngles({270, 0, 0});
    ps.additive = true;
    ps.simulationSpace = ParticleSpace::World;
    ps.startColor = {1.0f, 0.45f, 0.1f, 1};
    ps.startLifetime = {0.6f, 1.2f};
    ps.startSpeed = {1.5f, 3.0f};
    ps.startSize = {0.8f, 1.6f};
    ps.endSizeScale = 0.2f;
    ps.rateOverTime = 25.0f;
    ps.shapeRadius = 0.6f;
    return fire;
}
// One sprite of the UI atlas as a texture of its own, for pictures drawn in the world.
std::shared_ptr<Texture> SpriteTexture(std::string_view name) {
    // Gives null when there is no atlas, no sprite of that name or no sheet, and the caller then
    // has to draw without a picture.
    const std::shared_ptr<UIAtlas> atlas = UIAtlas::Default();
    const UIAtlas::Entry* e = atlas ? atlas->Find(name) : nullptr;
    if (!e || !atlas->texture()) return nullptr;
    const Texture& sheet = *atlas->texture();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(e->w) * static_cast<std::size_t>(e->h) * 4);
    // Rows bottom first: a mesh's v runs up its face, where the picture's rows run down.
    for (int row = 0; row < e->h; ++row) {
        // Flips the sprite: for one at y 10 with height 4, row 0 copies sheet row 13 and row 3
        // copies sheet row 10.
        const int source = e->y + e->h - 1 - row;
        // Offsets count bytes, four to a pixel, and step by the sheet's width rather than the
        // sprite's, since neighbouring sprites share each sheet row.
        const auto from = sheet.pixels.begin() + (static_cast<std::ptrdiff_t>(source) * sheet.width + e->x) * 4;
        std::copy(from, from + static_cast<std::ptrdiff_t>(e->w) * 4,
                  pixels.begin() + static_cast<std::ptrdiff_t>(row) * e->w * 4);
    }
    auto texture = Texture::FromPixels(e->w, e->h, std::move(pixels));
    texture->repeat = false;
    return texture;
}
}  // namespace

std::string VehicleAssembly::DefaultAssetsRoot() { return AssetsDir::Root(); }

// Works in dependency order: collision boxes and wheels, rigidbody, body and gunners, marker
// points, then the components that point at these. Boxes, wheels and markers hang from the root,
// while the pieces and gunner mounts hang from Body, so tilting Body moves the look and the guns
// but not the boxes or wheels.
GameObject& VehicleAssembly::BuildTemplate(Scene& scene, const CarModel& m, const Shared& shared) {
    GameObject& root = scene.CreateTemplate(m.name);
    const VehicleRig& rig = m.rig;
    if (auto* physics = scene.Get<PhysicsWorld>()) FireControlSystem::SeparateDetectionLayers(*physics, CarCoreLayer);

    // Each box is an object of its own because the tag sits on the object, and parts can differ in
    // tag.
    for (std::size_t i = 0; i < rig.parts.size(); ++i) {
        GameObject& part = scene.CreateObject("Part" + std::to_string(i), &root);
        part.SetTag(rig.parts[i].tag);
        part.transform().SetLocalPosition(rig.parts[i].center);
        part.AddComponent<BoxCollider>().size = rig.parts[i].size;
    }

    // Runs in step with m.colors: paints[i] belongs to m.colors[i], which the CarChangeColor
    // entries at the end depend on. The painted pieces share the first of these same material
    // objects; a model with no colours gets grey.
    std::vector<std::shared_ptr<Material>> paints;
    for (const auto& [carColor, color] : m.colors) paints.push_back(Material::Lit(color));
    const std::shared_ptr<Material> paint = paints.empty() ? Material::Lit({0.6f, 0.6f, 0.6f, 1}) : paints.front();
    std::map<std::string, std::shared_ptr<Material>> looks;

    auto& controller = root.AddComponent<SimpleCarController>();
    controller.maxMotorTorque = rig.motorTorque;
    controller.centerOfMass = rig.centerOfMass;
    controller.maxSpeed = m.maxSpeed;
    controller.maxSteerAngle = m.maxSteerAngle;
    controller.downForce = m.downForce;
    const auto tyreMesh = Mesh::Cylinder(rig.wheel.radius, rig.wheel.radius * 0.8f, 12);
    const auto tyre = Look("tyre");
    for (std::size_t i = 0; i < rig.axles.size(); ++i) {
        AxleInfo axle;
        axle.motor = rig.axles[i].motor;
        axle.steering = rig.axles[i].steering;
        for (int side : {-1, 1}) {
            GameObject& w =
                scene.CreateObject("Axle" + std::to_string(i) + (side < 0 ? "Left" : "Right"), &root);
            w.transform().SetLocalPosition({side * rig.axles[i].halfTrack, rig.axles[i].y, rig.axles[i].z});
            auto& collider = w.AddComponent<WheelCollider>();
            rig.wheel.ApplyTo(collider);
            auto& wheel = w.AddComponent<Wheel>();
            wheel.wheelCollider = &collider;
            wheel.brakeSound = shared.brakeSound;
            GameObject& model = scene.CreateObject("WheelModel", &w);
            model.transform().SetLocalEulerAngles({0, 0, 90});  // axis across the car
            model.AddComponent<MeshRenderer>(tyreMesh, tyre);
            wheel.wheelModel = &model;
            (side < 0 ? axle.leftWheel : axle.rightWheel) = &wheel;
        }
        // Copies the axle, so both wheel pointers have to be in it by now.
        controller.axleInfos.push_back(axle);
    }
    auto& body = root.AddComponent<Rigidbody>();
    body.mass = rig.mass;
    body.drag = rig.drag;
    body.angularDrag = rig.angularDrag;
    body.SetCenterOfMass(rig.centerOfMass);

    GameObject& bodyModel = scene.CreateObject("Body", &root);
    AddPieces(scene, bodyModel, m.pieces, paint, looks);
    // Hangs from Body so that the gunner and turret lean with the car. With built-in guns, a
    // turret mount at height 1.2 puts this one at 1.8 and 0.6 further back.
    GameObject& fire = scene.CreateObject("FireControl", &bodyModel);
    // A model whose turret carries a built-in gun has its main mount on the turret's roof.
    fire.transform().SetLocalPosition(m.builtInWeapons.empty() ? m.turretMount
                                                               : m.turretMount + Vector3{0, 0.6f, -0.6f});
    GameObject& turret = scene.CreateObject("Turret", &fire);
    // With built-in guns the pieces go to their mounts instead, and this turret stays an empty
    // object that the main gunner still gets as its turret.
    if (m.builtInWeapons.empty()) AddPieces(scene, turret, m.turretPieces, paint, looks);
    FireControlSystem& mainGunner = MountGunner(fire, turret);
    std::vector<FireControlSystem*> builtInGunners;
    for (std::size_t i = 0; i < m.builtInWeapons.size(); ++i) {
        GameObject& mount = scene.CreateObject("FireControl_BYO" + std::to_string(i), &bodyModel);
        mount.transform().SetLocalPosition(m.builtInWeapons[i].mount);
        GameObject& gunTurret = scene.CreateObject("Turret", &mount);
        AddPieces(scene, gunTurret, m.turretPieces, paint, looks);
        FireControlSystem& gunner = MountGunner(mount, gunTurret);
        builtInGunners.push_back(&gunner);
        // The depot holds no tank guns to remount, so a built-in gun carries magazines
        // for longer than any match lasts.
        const WeaponType kind = m.builtInWeapons[i].weapon;
        gunner.defaultWeapon = kind;
        // When the built object carries no Weapon, gunner.weapon is left as it was and only
        // defaultWeapon names the gun.
        if (auto* gun = CombatAssembly::BuildWeapon(scene, kind, &gunTurret).GetComponent<Weapon>()) {
            gun->maxBandolier = BuiltInMagazines;
            gunner.weapon = gun;
        }
    }

    GameObject& core = scene.CreateObject("CarCore", &root);
    core.layer = CarCoreLayer;
    // On the centre line, at the height of the first rig part, or at 1 when the rig has no parts
    // to take a height from.
    core.transform().SetLocalPosition({0, rig.parts.empty() ? 1.0f : rig.parts.front().center.y, 0});
    auto& coreSphere = core.AddComponent<SphereCollider>();
    coreSphere.isTrigger = true;
    GameObject& front = scene.CreateObject("CheckFrontPoint", &root);
    front.transform().SetLocalPosition(m.checkFront);
    GameObject& ignition = scene.CreateObject("IgnitionPoint", &root);
    ignition.transform().SetLocalPosition(m.ignition);
    GameObject& exhaust = scene.CreateObject("Exhaust", &root);
    exhaust.transform().SetLocalPosition(m.exhaust);

    auto& turbo = root.AddComponent<TurboEffect>();
    turbo.mainTurboParticle = &Exhaust(scene, exhaust, "TurboFlame", false);
    turbo.turboParticles.push_back(&Exhaust(scene, exhaust, "TurboBurst", true));
    turbo.turboStartSound = shared.turboStartSound;
    turbo.turboSound = shared.turboSound;
    // The controller was made before the turbo effect, so the link can only be filled in here.
    controller.turboEffect = &turbo;

    auto& car = root.AddComponent<Car>();
    car.modelName = m.name;
    car.flagType = m.flagType;
    car.maxHp = m.maxHp;
    car.hitRate = m.hitRate;
    car.defaultWeapon = m.defaultWeapon;
    car.disposableWeapon = m.disposableWeapon;
    car.simpleCarController = &controller;
    car.fireControlSystem = &mainGunner;
    for (FireControlSystem* gunner : builtInGunners) car.fireControlSystem_BYOWeapons.emplace_back(gunner);
    car.checkFrontPoint = &front;
    car.carCore = &core;
    car.ignitionPoint = &ignition;
    car.ignitionPoint_Template = shared.fire_Template;
    root.AddComponent<CarUIs>();
    CombatAssembly::AddCarAudio(root, shared.carClips);
    // The hp and hit rate here come from infoHp and infoHitRate, not from the maxHp and hitRate
    // given to Car, so changing one pair leaves the other as it was.
    auto& info = root.AddComponent<CarInfo>();
    info.carName = m.carName;
    info.hp = m.infoHp;
    info.hitRate = m.infoHitRate;
    info.stunt = m.stunt;
    info.money = m.money;
    auto& colors = root.AddComponent<CarChangeColor>();
    for (std::size_t i = 0; i < m.colors.size(); ++i) colors.carColorInfos.push_back({m.colors[i].first, paints[i]});
    auto& tilt = root.AddComponent<CarPhysicsSimulationAnimation>();
    tilt.carBodyModel = &bodyModel;
    tilt.maxX = m.maxX;
    tilt.minX = m.minX;
    tilt.maxZ = m.maxZ;
    tilt.minZ = m.minZ;
    return root;
}

// Builds without fire or sounds: the default Shared has a null fire template and
// default-constructed clips.
GameObject& VehicleAssembly::BuildTemplate(Scene& scene, const CarModel& model) {
    return BuildTemplate(scene, model, Shared{});
}

// Prepares the manager object, then makes a template for one heart, a template for a block that
// refers to it, and the pool that refers to the block. Lengths below are in the manager's scaled
// units.
GameObjectPool& VehicleAssembly::BuildHeartBlocks(Scene& scene, GameObject& hpUIManager) {
    // 320 local units between hearts make 1.28 m on the ground.
    constexpr float kScale = 0.004f;
    if (!hpUIManager.GetComponent<HpUIManager>()) hpUIManager.AddComponent<HpUIManager>();
    hpUIManager.transform().SetLocalScale({kScale, kScale, kScale});

    GameObject& heart = scene.CreateTemplate("HeartUI");
    GameObject& shape = scene.CreateObject("Shape", &heart);
    heart.layer = shape.layer = HpUIManager::HeartsLayer;
    // A flat sprite facing up out of the hearts' plane, toward the camera above.
    shape.transform().SetLocalEulerAngles({270, 0, 0});
    // White leaves the picture's own colours alone; without a picture the sprite is a plain red
    // square, so hearts still show.
    std::shared_ptr<Texture> picture = SpriteTexture("Heart");
    auto look = Material::SelfIlluminated(picture ? Color::white() : Color{0.95f, 0.12f, 0.18f, 1}, picture);
    // After the water and the gas, which would otherwise be drawn over the hearts.
    look->renderQueue = Material::Transparent + 100;
    look->castShadows = false;
    // At this scale a heart is 280 * 0.004 = 1.12 m across, which leaves 0.16 m between neighbours
    // 320 units apart.
    shape.AddComponent<MeshRenderer>(Mesh::Plane(280, 280), look).castShadows = false;

    GameObject& block = scene.CreateTemplate("HpUI");
    auto& hp = block.AddComponent<HpUI>();
    GameObject& root = scene.CreateObject("HeartsRoot", &block);
    // Above the car and a little ahead, facing the camera that looks down at 60 degrees,
    // rows running up the screen.
    root.transform().SetLocalPosition({0, 1000, 750});
    // Tilted by the camera's own angle. Scaled by 0.004, the offset just set is 4 m up and 3 m
    // ahead.
    root.transform().SetLocalEulerAngles({60, 0, 0});
    hp.heartsRoot = &root;
    hp.heartUI_Template = &heart;

    GameObject& poolObj = scene.CreateObject("HpUIPool");
    auto& pool = poolObj.AddComponent<GameObjectPool>();
    pool.objTemplate = &block;
    pool.initializationCount = 10;
    pool.maxInitializationCount = 40;
    // The first GamePool found under the scene's roots takes the pool in slot 4. When none is
    // found, the static pointer keeps it instead.
    GamePool* gamePool = nullptr;
    for (const auto& r : scene.roots())
        if ((gamePool = r->GetComponentInChildren<GamePool>(true))) break;
    if (gamePool) gamePool->gameObjectPools[4] = &pool;
    else GamePool::hpUIPool = &pool;
    return pool;
}

VehicleAssembly::CarTemplates VehicleAssembly::Build(Scene& scene, const std::string& assetsRoot) {
    CarTemplates out;
    if (GameObject* manager = scene.FindWithTag("HpUIManager")) out.hpUIPool = &BuildHeartBlocks(scene, *manager);

    const CarRoster roster = CarReader::ReadRoster(assetsRoot + "/cars/roster.json");
    Shared shared;
    shared.fire_Template = &FireTemplate(scene);
    shared.turboStartSound = AudioClip::Load(assetsRoot + "/sounds/TurboStart.wav");
    shared.turboSound = AudioClip::Load(assetsRoot + "/sounds/TurboLoop.wav");
    shared.brakeSound = AudioClip::Load(assetsRoot + "/sounds/BrakeSqueal.wav");
    shared.carClips = CombatAssembly::LoadCarClips(assetsRoot);

    // Remembers templates by model name, so a car in both lists is built once. With computer cars
    // a, b and store cars b, a, two templates are made and four pointers to them returned, each
    // list in its own order.
    std::map<std::string, GameObject*, std::less<>> built;
    auto templateOf = [&](const std::string& name) -> GameObject* {
        if (auto it = built.find(name); it != built.end()) return it->second;
        GameObject* t = &BuildTemplate(scene, CarReader::Read(assetsRoot + "/cars/" + name + ".json"), shared);
        built[name] = t;
        return t;
    };
    for (const std::string& name : roster.computer) out.computer.push_back(templateOf(name));
    for (const std::string& name : roster.store) out.store.push_back(templateOf(name));
    return out;
}

}  // namespace brim
