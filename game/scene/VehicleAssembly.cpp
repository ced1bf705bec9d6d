#include "game/scene/VehicleAssembly.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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
using nlohmann::json;

// Names as the model files write them.
const std::map<std::string, FlagType, std::less<>>& FlagTypes() {
    static const std::map<std::string, FlagType, std::less<>> m = {
        {"AirportBus", FlagType::AirportBus}, {"Ambo", FlagType::Ambo}, {"APC01", FlagType::APC01},
        {"APC02", FlagType::APC02}, {"ArmorCar", FlagType::ArmorCar}, {"Cop", FlagType::Cop},
        {"DumpTruck", FlagType::DumpTruck}, {"FamilyVan", FlagType::FamilyVan}, {"FireTruck", FlagType::FireTruck},
        {"Forklift", FlagType::Forklift}, {"FuelTruck", FlagType::FuelTruck},
        {"IcecreamTruck", FlagType::IcecreamTruck}, {"LargeTruck", FlagType::LargeTruck}, {"Limo", FlagType::Limo},
        {"MixerTruck", FlagType::MixerTruck}, {"OldCar", FlagType::OldCar}, {"RegularTruck", FlagType::RegularTruck},
        {"Small4x4", FlagType::Small4x4}, {"SwatTruck", FlagType::SwatTruck}, {"Tank01", FlagType::Tank01},
        {"Tank02", FlagType::Tank02}, {"Taxi", FlagType::Taxi}, {"TowAqua", FlagType::TowAqua},
        {"Troop", FlagType::Troop}, {"TruckMedic", FlagType::TruckMedic}, {"TruckTroop", FlagType::TruckTroop},
    };
    return m;
}


const std::map<std::string, CarColor, std::less<>>& CarColors() {
    static const std::map<std::string, CarColor, std::less<>> m = {
        {"Red", CarColor::Red}, {"Yellow", CarColor::Yellow}, {"Blue", CarColor::Blue},
        {"Black", CarColor::Black}, {"White", CarColor::White}, {"Green", CarColor::Green},
    };
    return m;
}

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
    return Material::Lit({0.6f, 0.6f, 0.6f, 1});
}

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
    mount.layer = FireControlSystem::SphereLayer;
    auto& sphere = mount.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    auto& gunner = mount.AddComponent<FireControlSystem>();
    gunner.sphereCollider = &sphere;
    gunner.turret = &turret;
    return gunner;
}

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
    const std::shared_ptr<UIAtlas> atlas = UIAtlas::Default();
    const UIAtlas::Entry* e = atlas ? atlas->Find(name) : nullptr;
    if (!e || !atlas->texture()) return nullptr;
    const Texture& sheet = *atlas->texture();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(e->w) * static_cast<std::size_t>(e->h) * 4);
    // Rows bottom first: a mesh's v runs up its face, where the picture's rows run down.
    for (int row = 0; row < e->h; ++row) {
        const int source = e->y + e->h - 1 - row;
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

std::optional<VehicleAssembly::CarModel> VehicleAssembly::Parse(std::string_view text) {
    auto rig = VehicleRig::Parse(text);
    if (!rig) return std::nullopt;
    const json j = json::parse(text, nullptr, false);
    try {
        CarModel m;
        m.rig = *rig;
        m.name = rig->name;
        const json c = j.value("controller", json::object());
        m.maxSpeed = c.value("maxSpeed", m.maxSpeed);
        m.maxSteerAngle = c.value("maxSteerAngle", m.maxSteerAngle);
        m.downForce = c.value("downForce", m.downForce);
        const json car = j.value("car", json::object());
        if (auto it = FlagTypes().find(car.value("flagType", std::string())); it != FlagTypes().end())
            m.flagType = it->second;
        m.maxHp = car.value("maxHp", m.maxHp);
        m.hitRate = car.value("hitRate", m.hitRate);
        const json tilt = car.value("tilt", json::object());
        m.maxX = tilt.value("maxX", m.maxX);
        m.minX = tilt.value("minX", m.minX);
        m.maxZ = tilt.value("maxZ", m.maxZ);
        m.minZ = tilt.value("minZ", m.minZ);
        for (const json& w : car.value("builtInWeapons", json::array())) {
            auto it = assetfile::WeaponTypeNames().find(w.value("weapon", std::string()));
            if (it == assetfile::WeaponTypeNames().end() || it->second == WeaponType::None) continue;
            m.builtInWeapons.push_back({it->second, assetfile::Vec3(w.value("mount", json()))});
        }
        for (const json& col : j.value("colors", json::array())) {
            auto it = CarColors().find(col.value("carColor", std::string()));
            if (it == CarColors().end()) continue;
            const Vector3 rgb = assetfile::Vec3(col.value("rgb", json()), {1, 1, 1});
            m.colors.push_back({it->second, Color{rgb.x, rgb.y, rgb.z, 1}});
        }
        const json info = j.value("info", json::object());
        m.carName = info.value("carName", m.name);
        m.stunt = info.value("stunt", std::string());
        m.infoHp = info.value("hp", m.maxHp);
        m.infoHitRate = info.value("hitRate", m.hitRate);
        m.money = info.value("money", 0);
        const json model = j.value("model", json::object());
        m.pieces = ModelPiece::ParseList(model.value("pieces", json()));
        const json turret = model.value("turret", json::object());
        m.turretPieces = ModelPiece::ParseList(turret.value("pieces", json()));
        m.turretMount = assetfile::Vec3(turret.value("mount", json()));
        m.checkFront = assetfile::Vec3(model.value("checkFront", json()));
        m.ignition = assetfile::Vec3(model.value("ignition", json()));
        m.exhaust = assetfile::Vec3(model.value("exhaust", json()));
        return m;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

std::optional<VehicleAssembly::CarModel> VehicleAssembly::Load(const std::string& path) {
    const std::string text = assetfile::ReadText(path);
    if (text.empty()) return std::nullopt;
    return Parse(text);
}

GameObject& VehicleAssembly::BuildTemplate(Scene& scene, const CarModel& m, const Shared& shared) {
    GameObject& root = scene.CreateTemplate(m.name);
    const VehicleRig& rig = m.rig;
    if (auto* physics = scene.Get<PhysicsWorld>()) FireControlSystem::SeparateDetectionLayers(*physics, CarCoreLayer);

    for (std::size_t i = 0; i < rig.parts.size(); ++i) {
        GameObject& part = scene.CreateObject("Part" + std::to_string(i), &root);
        part.SetTag(rig.parts[i].tag);
        part.transform().SetLocalPosition(rig.parts[i].center);
        part.AddComponent<BoxCollider>().size = rig.parts[i].size;
    }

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
        controller.axleInfos.push_back(axle);
    }
    auto& body = root.AddComponent<Rigidbody>();
    body.mass = rig.mass;
    body.drag = rig.drag;
    body.angularDrag = rig.angularDrag;
    body.SetCenterOfMass(rig.centerOfMass);

    GameObject& bodyModel = scene.CreateObject("Body", &root);
    AddPieces(scene, bodyModel, m.pieces, paint, looks);
    GameObject& fire = scene.CreateObject("FireControl", &bodyModel);
    // A model whose turret carries a built-in gun has its main mount on the turret's roof.
    fire.transform().SetLocalPosition(m.builtInWeapons.empty() ? m.turretMount
                                                               : m.turretMount + Vector3{0, 0.6f, -0.6f});
    GameObject& turret = scene.CreateObject("Turret", &fire);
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
        if (auto* gun = CombatAssembly::BuildWeapon(scene, kind, &gunTurret).GetComponent<Weapon>()) {
            gun->maxBandolier = BuiltInMagazines;
            gunner.weapon = gun;
        }
    }

    GameObject& core = scene.CreateObject("CarCore", &root);
    core.layer = CarCoreLayer;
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
    controller.turboEffect = &turbo;

    auto& car = root.AddComponent<Car>();
    car.modelName = m.name;
    car.flagType = m.flagType;
    car.maxHp = m.maxHp;
    car.hitRate = m.hitRate;
    car.simpleCarController = &controller;
    car.fireControlSystem = &mainGunner;
    for (FireControlSystem* gunner : builtInGunners) car.fireControlSystem_BYOWeapons.emplace_back(gunner);
    car.checkFrontPoint = &front;
    car.carCore = &core;
    car.ignitionPoint = &ignition;
    car.ignitionPoint_Template = shared.fire_Template;
    root.AddComponent<CarUIs>();
    CombatAssembly::AddCarAudio(root, shared.carClips);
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

GameObject& VehicleAssembly::BuildTemplate(Scene& scene, const CarModel& model) {
    return BuildTemplate(scene, model, Shared{});
}

GameObjectPool& VehicleAssembly::BuildHeartBlocks(Scene& scene, GameObject& hpUIManager) {
    // 320 local units between hearts make 1.28 m on the ground.
    constexpr float kScale = 0.004f;
    if (!hpUIManager.GetComponent<HpUIManager>()) hpUIManager.AddComponent<HpUIManager>();
    hpUIManager.transform().SetLocalScale({kScale, kScale, kScale});

    GameObject& heart = scene.CreateTemplate("HeartUI");
    GameObject& shape = scene.CreateObject("Shape", &heart);
    // A flat sprite facing up out of the hearts' plane, toward the camera above.
    shape.transform().SetLocalEulerAngles({270, 0, 0});
    std::shared_ptr<Texture> picture = SpriteTexture("Heart");
    auto look = Material::SelfIlluminated(picture ? Color::white() : Color{0.95f, 0.12f, 0.18f, 1}, picture);
    look->renderQueue = Material::Transparent;
    look->castShadows = false;
    shape.AddComponent<MeshRenderer>(Mesh::Plane(280, 280), look).castShadows = false;

    GameObject& block = scene.CreateTemplate("HpUI");
    auto& hp = block.AddComponent<HpUI>();
    GameObject& root = scene.CreateObject("HeartsRoot", &block);
    // Above the car and a little ahead, facing the camera that looks down at 60 degrees,
    // rows running up the screen.
    root.transform().SetLocalPosition({0, 1000, 750});
    root.transform().SetLocalEulerAngles({60, 0, 0});
    hp.heartsRoot = &root;
    hp.heartUI_Template = &heart;

    GameObject& poolObj = scene.CreateObject("HpUIPool");
    auto& pool = poolObj.AddComponent<GameObjectPool>();
    pool.objTemplate = &block;
    pool.initializationCount = 10;
    pool.maxInitializationCount = 40;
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

    const json roster = json::parse(assetfile::ReadText(assetsRoot + "/cars/roster.json"), nullptr, false);
    if (!roster.is_object()) {
        Log::Warning("no car roster in " + assetsRoot + "/cars");
        return out;
    }
    Shared shared;
    shared.fire_Template = &FireTemplate(scene);
    shared.turboStartSound = AudioClip::Load(assetsRoot + "/sounds/TurboStart.wav");
    shared.turboSound = AudioClip::Load(assetsRoot + "/sounds/TurboLoop.wav");
    shared.brakeSound = AudioClip::Load(assetsRoot + "/sounds/BrakeSqueal.wav");
    shared.carClips = CombatAssembly::LoadCarClips(assetsRoot);

    std::map<std::string, GameObject*, std::less<>> built;
    auto templateOf = [&](const std::string& name) -> GameObject* {
        if (auto it = built.find(name); it != built.end()) return it->second;
        GameObject* t = nullptr;
        if (auto model = Load(assetsRoot + "/cars/" + name + ".json")) t = &BuildTemplate(scene, *model, shared);
        else Log::Warning("car model " + name + " could not be loaded");
        built[name] = t;
        return t;
    };
    for (const json& name : roster.value("computer", json::array()))
        if (GameObject* t = templateOf(name.get<std::string>())) out.computer.push_back(t);
    for (const json& name : roster.value("store", json::array()))
        if (GameObject* t = templateOf(name.get<std::string>())) out.store.push_back(t);
    return out;
}

}  // namespace brim
