/*
 * Builds the templates and shared settings that shooting and pickups run on: weapons, projectiles,
 * their blast, particle effects and items. Build is the main path: it sets the layer rules, reads
 * the numbers from the asset files, makes the projectile templates, then fills the
 * WeaponsAndItemsDepot with weapons, the GamePool slots with pools and the depot again with items.
 * Order matters there, since rockets and grenades point at the blast and weapons point at the
 * grenade. BuildWeapon makes a single weapon later, and for a grenade weapon it borrows the
 * template from the depot that Build filled. PrepareThrownWeapons reads that depot too, so it
 * belongs after Build, once the cars exist.
 */
#include "game/scene/CombatAssembly.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/TweenPosition.h"
#include "game/audio/CarAudio.h"
#include "game/audio/CrashAudioTrigger.h"
#include "game/audio/WeaponAudio.h"
#include "game/combat/AreaDamage.h"
#include "game/combat/Bullet.h"
#include "game/combat/FireControlSystem.h"
#include "game/combat/FireEffect.h"
#include "game/combat/GameItem.h"
#include "game/combat/GameItemEffect.h"
#include "game/combat/Grenade.h"
#include "game/combat/ParticleControl.h"
#include "game/combat/Rocket.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponsAndItemsDepot.h"
#include "game/content/MunitionReader.h"
#include "game/match/GameObjectPool.h"
#include "game/match/GamePool.h"
#include "game/scene/VehicleAssembly.h"

namespace brim {

namespace {
// The model under its own child, so blinking and bobbing move only the looks.
GameObject& AddModel(Scene& scene, GameObject& parent, const std::vector<ModelPiece>& pieces) {
    // Pieces are named by their place in the list, so the third one is "Piece2". The returned
    // object is their common parent: moving or hiding it affects the whole model and leaves the
    // colliders and scripts on `parent` alone.
    GameObject& model = scene.CreateObject("Model", &parent);
    int i = 0;
    for (const auto& p : pieces) {
        GameObject& obj = scene.CreateObject("Piece" + std::to_string(i++), &model);
        obj.transform().SetLocalPosition(p.center);
        obj.transform().SetLocalEulerAngles(p.rotation);
        obj.AddComponent<MeshRenderer>(p.BuildMesh(10), p.glow ? Material::SelfIlluminated(p.color) : Material::Lit(p.color));
    }
    return model;
}

// Adds a new collider on each call and does not look for an existing one; BuildGrenade relies on
// this to give one object both a solid and a trigger sphere.
SphereCollider& AddSphere(GameObject& obj, float radius, bool trigger) {
    auto& s = obj.AddComponent<SphereCollider>();
    s.radius = radius;
    s.isTrigger = trigger;
    return s;
}

// A body carried by its own velocity: no gravity, no drag.
Rigidbody& AddFlyingBody(GameObject& obj, float mass) {
    // With gravity off and drag left unset, the projectile's own script has to supply the motion
    // and the end of the flight.
    auto& body = obj.AddComponent<Rigidbody>();
    body.mass = mass;
    body.useGravity = false;
    body.angularDrag = 0.0f;
    return body;
}

// One row of the effect table in Build. Rows are filled by position, so a field added or moved
// here must be added or moved in each row as well.
struct Effect {
    const char* name;
    ParticleType type;
    Color color;
    ParticleSystem::Range lifetime, speed, size;
    float rate;  // > 0: a trail that keeps emitting; 0: one burst
    // Read just when `rate` is 0; the trail rows leave it at 0.
    int burst;
    float angle;
    float gravity;
    bool additive;
    // Used by Build when it makes the pool; BuildEffect ignores both, so an effect without a pool
    // may carry leftover values.
    int initial, capacity;  // pool
};

// Turns a table row into a template. `rate` decides the kind: above 0 the system keeps emitting,
// otherwise it fires `burst` particles at once and does not loop.
GameObject& BuildEffect(Scene& scene, const Effect& e) {
    GameObject& root = scene.CreateTemplate(e.name);
    auto& ps = root.AddComponent<ParticleSystem>();
    ps.simulationSpace = ParticleSpace::World;
    ps.startColor = e.color;
    ps.startLifetime = e.lifetime;
    ps.startSpeed = e.speed;
    ps.startSize = e.size;
    ps.shapeAngle = e.angle;
    ps.gravityModifier = e.gravity;
    ps.additive = e.additive;
    // Trail puffs grow to twice their size as they thin out, while burst particles shrink to 0.4
    // of it. A BulletSmoke puff that starts at 0.2 ends at 0.4; a Spark of 0.2 ends at 0.08.
    ps.endSizeScale = e.rate > 0.0f ? 2.0f : 0.4f;
    if (e.rate > 0.0f) {
        ps.rateOverTime = e.rate;
    } else {
        ps.looping = false;
        ps.duration = 0.5f;
        // The steady rate must be zero here, or particles would trickle out for the half second of
        // `duration` on top of the burst at time 0.
        ps.rateOverTime = 0.0f;
        ps.bursts.push_back({0.0f, e.burst});
    }
    auto& control = root.AddComponent<ParticleControl>();
    control.particleType = e.type;
    control.duration = 2;
    // Plants take their debris without starting it.
    control.recycleWhenSpawned = e.type == ParticleType::Tree;
    return root;
}

// The pool refers to `templ` and does not get a copy from here, so the template has to stay in the
// scene as long as the pool hands out objects.
GameObjectPool& BuildPool(Scene& scene, GameObject& parent, const char* name, GameObject& templ, int initial,
                          int capacity) {
    auto& pool = scene.CreateObject(name, &parent).AddComponent<GameObjectPool>();
    pool.objTemplate = &templ;
    pool.initializationCount = initial;
    pool.maxInitializationCount = capacity;
    return pool;
}

// Into the scene's GamePool when there is one (it copies its array when it wakes), and into
// the process-wide reference at once.
void RegisterPool(Scene& scene, std::size_t slot, GameObjectPool& pool, Ref<GameObjectPool>& global) {
    for (const auto& r : scene.roots())
        if (auto* gamePool = r->GetComponentInChildren<GamePool>(true)) {
            // `slot` is an index into the GamePool's array, so it must agree with the order that
            // array is read in. The search stops at the first root that holds a GamePool; with
            // none in the scene, just the global reference is set.
            gamePool->gameObjectPools[slot] = &pool;
            break;
        }
    global = &pool;
}

// LoadClips fills this by position. All members have the same type, so the compiler will not
// notice if the two orders drift apart.
struct Clips {
    AudioClip crash, dryFire, clipOut, clipIn, slidePull, slideRelease, chain, getItem;
    AudioClip blast;  // a rocket's or grenade's burst; bullets keep the knock of `crash`
};

Clips LoadClips(const std::string& root) {
    const std::string dir = root + "/sounds/";
    return {AudioClip::Load(dir + "Crash.wav"),     AudioClip::Load(dir + "DryFire.wav"),
            AudioClip::Load(dir + "ClipOut.wav"),   AudioClip::Load(dir + "ClipIn.wav"),
            AudioClip::Load(dir + "SlidePull.wav"), AudioClip::Load(dir + "SlideRelease.wav"),
            AudioClip::Load(dir + "Chain.wav"),     AudioClip::Load(dir + "GetItem.wav"),
            AudioClip::Load(dir + "Blast.wav")};
}

// With a parent the weapon becomes an object under it, ready for use; without one it becomes a
// template to be copied later. Everything else is the same on both paths, so a mounted weapon and
// a depot weapon of one type share their settings.
GameObject& BuildWeaponFrom(Scene& scene, const WeaponData& w, GameObject* parent, const Clips& clips,
                            const std::string& assetsRoot, GameObject* grenadeTemplate) {
    const std::string name = CombatAssembly::WeaponFileName(w.weaponType) + "Weapon";
    GameObject& root = parent ? scene.CreateObject(name, parent) : scene.CreateTemplate(name);
    auto& weapon = root.AddComponent<Weapon>();
    weapon.weaponType = w.weaponType;
    weapon.damage = w.damage;
    weapon.shotInterval = w.shotInterval;
    weapon.ammunitionQuantityPerBandolier = w.ammunitionQuantityPerBandolier;
    weapon.maxBandolier = w.maxBandolier;
    weapon.reloadingTime = w.reloadingTime;
    weapon.accuracy = w.accuracy;
    weapon.range = w.range;
    weapon.bulletSpeed = w.bulletSpeed;
    // Takes the "Model" object that holds all the pieces, not a single renderer, so whatever the
    // weapon does to it covers the whole gun. Grenade has a member of the same name that takes a
    // real MeshRenderer.
    weapon.myMeshRenderer = &AddModel(scene, root, w.pieces);
    weapon.grenadeTemplate = grenadeTemplate;

    // The flash hangs under the fire point and the fire point under the weapon, so both follow the
    // gun as it turns without being placed again.
    GameObject& muzzle = scene.CreateObject("FirePoint", &root);
    muzzle.transform().SetLocalPosition(w.muzzle);
    weapon.firePoint = &muzzle;
    GameObject& flash = scene.CreateObject("FireEffect", &muzzle);
    auto& ps = flash.AddComponent<ParticleSystem>();
    // Keeps the flash from going off when the weapon is created; it waits to be started, then
    // gives eight particles at once.
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 0.1f;
    ps.rateOverTime = 0.0f;
    ps.bursts.push_back({0.0f, 8});
    ps.additive = true;
    ps.startColor = w.flashColor;
    ps.startLifetime = {0.05f, 0.1f};
    ps.startSpeed = {4.0f, 8.0f};
    ps.startSize = {0.3f, 0.6f};
    ps.shapeAngle = 15.0f;
    weapon.fireEffect = &flash.AddComponent<FireEffect>();

    auto& audio = root.AddComponent<WeaponAudio>();
    // A weapon file may name no fire clip. `fire` then keeps its default, and no path ending in
    // the bare folder is loaded.
    if (!w.fireClip.empty()) audio.fire = AudioClip::Load(assetsRoot + "/sounds/" + w.fireClip);
    audio.dryFire = clips.dryFire;
    audio.clipOut = clips.clipOut;
    audio.clipIn = clips.clipIn;
    audio.slidePull = clips.slidePull;
    audio.slideRelease = clips.slideRelease;
    audio.chain = clips.chain;
    return root;
}

// Build makes one blast and gives it to both the rocket and the grenade, so a change to its radius
// changes both explosions.
GameObject& BuildBlast(Scene& scene, float radius) {
    GameObject& blast = scene.CreateTemplate("AreaDamage");
    blast.layer = CombatAssembly::ProjectileLayer;
    AddSphere(blast, radius, true);
    blast.AddComponent<AreaDamage>();
    return blast;
}

// A pooled straight-flying projectile: its trigger, its body and its settings.
template <class P>
P& FlyingProjectile(Scene& scene, const char* name, float radius, float mass, const ProjectileData& d,
                    const Clips& clips) {
    GameObject& root = scene.CreateTemplate(name);
    // The tag is the same string as the template's name, so renaming a projectile also changes the
    // tag that other code may look it up by.
    root.SetTag(name);
    root.layer = CombatAssembly::ProjectileLayer;
    AddSphere(root, radius, true);
    AddFlyingBody(root, mass);
    auto& p = root.AddComponent<P>();
    p.moveSpeed = d.moveSpeed;
    p.duration = d.duration;
    // The default sound for a hit. BuildRocket replaces it afterwards with the blast.
    p.crashSound = clips.crash;
    return p;
}

GameObject& BuildBullet(Scene& scene, const ProjectileData& d, const Clips& clips) {
    // The trigger sphere is 0.3 across while the drawn streak is 0.7 long, so the tips of the
    // streak can pass through something without a hit.
    GameObject& root = FlyingProjectile<Bullet>(scene, "Bullet", 0.15f, 0.05f, d, clips).gameObject();
    AddModel(scene, root,
             {{ModelPiece::Shape::Box, {}, {0.08f, 0.08f, 0.7f}, {}, {1.0f, 0.85f, 0.4f, 1}, true, {}}});
    return root;
}

GameObject& BuildRocket(Scene& scene, const ProjectileData& d, const Clips& clips, GameObject& blast) {
    using Shape = ModelPiece::Shape;
    auto& rocket = FlyingProjectile<Rocket>(scene, "Rocket", 0.3f, 1.0f, d, clips);
    // Has to come after FlyingProjectile, which has already put the ordinary crash sound here.
    rocket.crashSound = clips.blast;
    rocket.areaDamage = &blast;
    GameObject& root = rocket.gameObject();
    // Both parts are turned 90 degrees about x so that their long axis lies along z, the flight
    // direction. The body, 0.8 long, reaches from -0.4 to 0.4, and the nose, 0.3 long and centred
    // at 0.55, carries on from 0.4 to 0.7.
    AddModel(scene, root,
             {{Shape::Cylinder, {}, {0.22f, 0.8f, 0.22f}, {90, 0, 0}, {0.3f, 0.35f, 0.3f, 1}, false, {}},
              {Shape::Cone, {0, 0, 0.55f}, {0.22f, 0.3f, 0.22f}, {90, 0, 0}, {0.7f, 0.15f, 0.1f, 1}, false, {}}});
    return root;
}

// Does not go through FlyingProjectile, because a grenade is thrown and bounces: it needs a solid
// collider, drag, and a body whose gravity is not switched off.
GameObject& BuildGrenade(Scene& scene, const ProjectileData& d, const Clips& clips, GameObject& blast) {
    GameObject& root = scene.CreateTemplate("Grenade");
    root.SetTag("Grenade");
    root.layer = CombatAssembly::ProjectileLayer;
    AddSphere(root, 0.2f, false);  // bounces on the ground and scenery
    AddSphere(root, 0.45f, true);  // meets enemy cars
    auto& body = root.AddComponent<Rigidbody>();
    body.mass = 0.5f;
    body.drag = 0.3f;
    body.angularDrag = 1.0f;
    auto& grenade = root.AddComponent<Grenade>();
    grenade.moveSpeed = d.moveSpeed;
    grenade.duration = d.duration;
    grenade.crashSound = clips.blast;
    grenade.areaDamage = &blast;
    grenade.whiteTexture1 = Texture::Solid(255, 255, 255);
    GameObject& model = scene.CreateObject("Model", &root);
    // The drawn ball has the same 0.2 radius as the solid collider, so it appears to touch the
    // ground where it really does.
    grenade.myMeshRenderer =
        &model.AddComponent<MeshRenderer>(Mesh::Sphere(0.2f, 10, 8), Material::Lit({0.2f, 0.3f, 0.15f, 1}));
    GameObject& glow = scene.CreateObject("Glow", &root);
    // Turns the emitter to point straight up, so the glow rises from the grenade. The particles
    // live in world space and stay behind as it moves on.
    glow.transform().SetLocalEulerAngles({270, 0, 0});
    auto& ps = glow.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.additive = true;
    ps.simulationSpace = ParticleSpace::World;
    ps.startLifetime = {0.3f, 0.5f};
    ps.startSpeed = {0.5f, 1.0f};
    ps.startSize = {0.4f, 0.6f};
    ps.rateOverTime = 20.0f;
    grenade.particleSystem = &ps;
    GameObject& knock = scene.CreateObject("CrashAudioTrigger", &root);
    knock.SetTag("Grenade");
    // Starts switched off and is handed to the grenade below, so its trigger and knock sound take
    // no part until it is activated. Being a child, it moves with the grenade and keeps its
    // collider apart from the two on the root.
    knock.SetActive(false);
    AddSphere(knock, 0.3f, true);
    knock.AddComponent<CrashAudioTrigger>().crash = clips.crash;
    grenade.crashAudioTrigger = &knock;
    return root;
}

// The pickup trigger and GameItem sit on the root, the looks on the "Model" child. The tween and
// the spin can then move the model while the area that collects the item stays put.
GameObject& BuildItem(Scene& scene, const ItemData& d, const Clips& clips, GameObject& breakEffect) {
    GameObject& root = scene.CreateTemplate(d.name);
    root.SetTag("Item");
    root.layer = CombatAssembly::ItemLayer;
    AddSphere(root, d.triggerRadius, true);
    auto& item = root.AddComponent<GameItem>();
    item.gameItemType = d.gameItemType;
    item.weaponType = d.weaponType;
    item.flagType = d.flagType;
    item.beHitEffect = &breakEffect;
    item.beHitSound = clips.getItem;
    GameObject& model = AddModel(scene, root, d.pieces);
    model.layer = CombatAssembly::ItemLayer;
    auto& tween = model.AddComponent<TweenPosition>();
    tween.duration = d.floatDuration;
    tween.method = TweenMethod::EaseInOut;
    tween.style = TweenStyle::Once;
    // The tween waits for GameItemEffect, which receives it below; its end points are not set
    // here.
    tween.SetEnabled(false);
    auto& effect = root.AddComponent<GameItemEffect>();
    // The file's value is cast straight to the enum, so the numbers in the item files must follow
    // the order of GameItemEffect::Effect.
    effect.effect = static_cast<GameItemEffect::Effect>(d.effect);
    effect.rotation = d.rotation;
    effect.rotateSpeed = d.rotateSpeed;
    effect.tweenPosition = &tween;
    return root;
}

// Returns the address of the depot's reference so that the caller can assign through it, or null
// for types the depot does not stock. Build dereferences the result without a check, so a type
// added to its list needs a case here first.
Ref<GameObject>* DepotSlot(WeaponsAndItemsDepot& depot, WeaponType type) {
    switch (type) {
        case WeaponType::Pistol: return &depot.pistolWeapon;
        case WeaponType::Shotgun: return &depot.shotgunWeapon;
        case WeaponType::MachineGun: return &depot.machineGunWeapon;
        case WeaponType::RPG: return &depot.rpgWeapon;
        case WeaponType::Grenade: return &depot.grenadeWeapon;
        case WeaponType::AK47: return &depot.ak47Weapon;
        case WeaponType::TankGun:
        case WeaponType::None: break;
    }
    return nullptr;
}

// The heart is recognised by its item type before the weapon type is looked at, since a heart is
// not a weapon. Null, as for a pistol, makes Build pass over the item.
Ref<GameObject>* ItemSlot(WeaponsAndItemsDepot& depot, const ItemData& d) {
    if (d.gameItemType == GameItemType::Heart) return &depot.heartItem;
    switch (d.weaponType) {
        case WeaponType::Shotgun: return &depot.shotgunItem;
        case WeaponType::MachineGun: return &depot.machineGunItem;
        case WeaponType::RPG: return &depot.rpgItem;
        case WeaponType::Grenade: return &depot.grenadeItem;
        case WeaponType::AK47: return &depot.ak47Item;
        default: return nullptr;
    }
}

// Each step may come up empty: no tagged object, no depot on it, no grenade weapon in it, or no
// Weapon component. Each of these gives null, which is also the result when this runs before
// Build.
GameObject* GrenadeOfDepot(Scene& scene) {
    GameObject* tagged = scene.FindWithTag("WeaponsAndItemsDepot");
    auto* depot = tagged ? tagged->GetComponent<WeaponsAndItemsDepot>() : nullptr;
    auto* weapon = depot && depot->grenadeWeapon ? depot->grenadeWeapon->GetComponent<Weapon>() : nullptr;
    return weapon ? weapon->grenadeTemplate.get() : nullptr;
}
}  // namespace

std::string CombatAssembly::DefaultAssetsRoot() { return VehicleAssembly::DefaultAssetsRoot(); }

// Searches the name table backwards, from type to name. The result is used both for the JSON
// file's name and for the object's name, so changing an entry in the table means renaming the
// asset too.
std::string CombatAssembly::WeaponFileName(WeaponType type) {
    for (const auto& [name, t] : assetfile::WeaponTypeNames())
        if (t == type) return name;
    return "None";
}

WeaponData CombatAssembly::LoadWeapon(WeaponType type, const std::string& assetsRoot) {
    return MunitionReader::ReadWeapon(assetsRoot + "/weapons/" + WeaponFileName(type) + ".json", type);
}

Projectiles CombatAssembly::LoadProjectiles(const std::string& assetsRoot) {
    return MunitionReader::ReadProjectiles(assetsRoot + "/weapons/projectiles.json");
}

// The tank gun shares the rocket's speed. Pistol, shotgun, machine gun and AK47 fall through to
// the bullet's, as would a newly added type.
float CombatAssembly::ProjectileSpeed(const Projectiles& p, WeaponType type) {
    switch (type) {
        case WeaponType::RPG:
        case WeaponType::TankGun: return static_cast<float>(p.rocket.moveSpeed);
        case WeaponType::Grenade: return static_cast<float>(p.grenade.moveSpeed);
        default: return static_cast<float>(p.bullet.moveSpeed);
    }
}

// File names under items/, without the extension. A new pickup needs an entry here and a case in
// ItemSlot; with just the entry, its file is read but no template is made.
const std::vector<std::string>& CombatAssembly::ItemFileNames() {
    static const std::vector<std::string> names = {"heart", "shotgun", "machinegun", "rpg", "grenade", "ak47"};
    return names;
}

// Applies to the whole physics world, so it covers everything on these layers, including objects
// made later. Projectiles pass through car cores and through pickups.
void CombatAssembly::SetUpLayers(PhysicsWorld& physics) {
    physics.IgnoreLayerCollision(ProjectileLayer, VehicleAssembly::CarCoreLayer);
    physics.IgnoreLayerCollision(ProjectileLayer, ItemLayer);
}

// Loads the clip set for each call, whereas Build loads it once for all its weapons. A grenade
// weapon takes its projectile from the depot, so Build must have run first or it gets no grenade
// template; other types get null here.
GameObject& CombatAssembly::BuildWeapon(Scene& scene, WeaponType type, GameObject* parent,
                                        const std::string& assetsRoot) {
    return BuildWeaponFrom(scene, LoadWeapon(type, assetsRoot), parent, LoadClips(assetsRoot), assetsRoot,
                           type == WeaponType::Grenade ? GrenadeOfDepot(scene) : nullptr);
}

// Prepares throws for two groups on each car: weapons it already carries, at the mount they hang
// from, and the depot's weapons, at each gunner's mount, since a gunner may be given one later.
// Null cars are skipped, and without a physics world nothing is done.
void CombatAssembly::PrepareThrownWeapons(Scene& scene, const std::vector<GameObject*>& cars) {
    PhysicsWorld* physics = scene.Get<PhysicsWorld>();
    if (!physics) return;
    GameObject* depotObj = scene.FindWithTag("WeaponsAndItemsDepot");
    const auto* depot = depotObj ? depotObj->GetComponent<WeaponsAndItemsDepot>() : nullptr;
    for (GameObject* car : cars) {
        if (!car) continue;
        for (const Weapon* weapon : car->GetComponentsInChildren<Weapon>(true))
            if (const Transform* mount = weapon->transform().parent()) weapon->PrepareThrow(*physics, *mount);
        // Checked after the car's own weapons, so those are prepared even in a scene without a
        // depot.
        if (!depot) continue;
        for (const FireControlSystem* gunner : car->GetComponentsInChildren<FireControlSystem>(true))
            depot->PrepareThrows(*physics, gunner->WeaponMount());
    }
}

// Filled by position like Clips: the order here must match the members of CarClips.
CombatAssembly::CarClips CombatAssembly::LoadCarClips(const std::string& assetsRoot) {
    const std::string dir = assetsRoot + "/sounds/";
    return {AudioClip::Load(dir + "CarEngineStart.wav"), AudioClip::Load(dir + "CarEngine.wav"),
            AudioClip::Load(dir + "CarExplosion.wav"),   AudioClip::Load(dir + "GetItem.wav"),
            AudioClip::Load(dir + "GetWeapon.wav"),      AudioClip::Load(dir + "BeenPoison.wav"),
            AudioClip::Load(dir + "FellIntoWater.wav"),  AudioClip::Load(dir + "Bubbling.wav")};
}

// Reuses a CarAudio that is already on the car, so calling this twice replaces the clips and does
// not add a second component.
void CombatAssembly::AddCarAudio(GameObject& car, const CarClips& c) {
    auto& audio = car.GetComponent<CarAudio>() ? *car.GetComponent<CarAudio>() : car.AddComponent<CarAudio>();
    audio.carEngineStart = c.start;
    audio.carEngine = c.engine;
    audio.carExplosion = c.explosion;
    audio.getItem = c.getItem;
    audio.getWeapon = c.getWeapon;
    audio.beenPoison = c.poison;
    audio.fellIntoWater = c.water;
    audio.bubbling = c.bubbling;
}

// Meant to run before the objects that draw on the pools and the depot. The returned depot belongs
// to the scene; a tagged one already there is reused and its slots are overwritten.
WeaponsAndItemsDepot& CombatAssembly::Build(Scene& scene, const std::string& assetsRoot) {
    if (auto* physics = scene.Get<PhysicsWorld>()) SetUpLayers(*physics);
    const Projectiles projectiles = LoadProjectiles(assetsRoot);
    const Clips clips = LoadClips(assetsRoot);

    GameObject* depotObj = scene.FindWithTag("WeaponsAndItemsDepot");
    if (!depotObj) {
        depotObj = &scene.CreateObject("WeaponsAndItemsDepot");
        depotObj->SetTag("WeaponsAndItemsDepot");
    }
    auto& depot = depotObj->GetComponent<WeaponsAndItemsDepot>() ? *depotObj->GetComponent<WeaponsAndItemsDepot>()
                                                                 : depotObj->AddComponent<WeaponsAndItemsDepot>();

    // The blast comes first because the rocket and the grenade store its address, and the grenade
    // comes before the weapons for the same reason.
    GameObject& blast = BuildBlast(scene, projectiles.blastRadius);
    GameObject& bullet = BuildBullet(scene, projectiles.bullet, clips);
    GameObject& rocket = BuildRocket(scene, projectiles.rocket, clips, blast);
    GameObject& grenade = BuildGrenade(scene, projectiles.grenade, clips, blast);

    for (WeaponType type : {WeaponType::Pistol, WeaponType::Shotgun, WeaponType::MachineGun, WeaponType::RPG,
                            WeaponType::Grenade, WeaponType::AK47}) {
        *DepotSlot(depot, type) = &BuildWeaponFrom(scene, LoadWeapon(type, assetsRoot), nullptr, clips, assetsRoot, &grenade);
    }

    // Name, kind, colour, lifetime, speed, size; trail rate or burst count; cone angle,
    // gravity, additive; pool prefill and capacity.
    // clang-format off
    static const Effect kEffects[] = {
        {"BulletSmoke", ParticleType::BulletSmoke, {0.8f, 0.8f, 0.8f, 0.5f}, {0.2f, 0.4f}, {0.0f, 0.3f},
         {0.15f, 0.25f}, 60.0f, 0, 5.0f, 0.0f, false, 30, 120},
        {"RocketSmoke", ParticleType::RocketSmoke, {0.7f, 0.7f, 0.7f, 0.6f}, {0.5f, 0.9f}, {0.0f, 0.5f},
         {0.4f, 0.7f}, 50.0f, 0, 8.0f, 0.0f, false, 10, 40},
        {"Spark", ParticleType::Spark, {1.0f, 0.85f, 0.4f, 1.0f}, {0.1f, 0.3f}, {4.0f, 9.0f},
         {0.1f, 0.2f}, 0.0f, 12, 60.0f, 1.0f, true, 30, 120},
        {"Explosion", ParticleType::Explosion, {1.0f, 0.5f, 0.15f, 1.0f}, {0.4f, 0.9f}, {4.0f, 12.0f},
         {1.5f, 3.0f}, 0.0f, 40, 80.0f, 0.0f, true, 10, 40},
        {"SprayOfWater", ParticleType::SprayOfWater, {0.8f, 0.9f, 1.0f, 0.8f}, {0.6f, 1.0f}, {5.0f, 10.0f},
         {0.4f, 0.8f}, 0.0f, 40, 20.0f, 1.5f, false, 5, 20},
        {"TreeParticle", ParticleType::Tree, {0.3f, 0.55f, 0.2f, 1.0f}, {0.5f, 1.0f}, {3.0f, 6.0f},
         {0.3f, 0.6f}, 0.0f, 25, 60.0f, 1.0f, false, 10, 40},
    };
    // clang-format on
    GameObject& pools = scene.CreateObject("CombatPools");
    // Runs parallel to kEffects: entry i is the template built from row i.
    GameObject* effects[std::size(kEffects)];
    for (std::size_t i = 0; i < std::size(kEffects); ++i) effects[i] = &BuildEffect(scene, kEffects[i]);
    auto pool = [&](std::size_t slot, const char* name, GameObject& templ, int initial, int capacity,
                    Ref<GameObjectPool>& global) {
        RegisterPool(scene, slot, BuildPool(scene, pools, name, templ, initial, capacity), global);
    };
    // The first argument is the place in GamePool's array. Together with the table below, this
    // fills places 0 to 3 and 6 to 9; 4 and 5 are left as they were.
    pool(0, "BulletPool", bullet, 60, 240, GamePool::bulletPool);
    pool(7, "RocketPool", rocket, 10, 40, GamePool::rocketPool);
    // Matches kEffects by position, not by name. Row 2, Spark, thus goes to array place 1 and to
    // sparkParticlePool; moving a row in one table without the other would put effects in the
    // wrong pools.
    const std::pair<std::size_t, Ref<GameObjectPool>*> effectSlots[] = {
        {2, &GamePool::bulletSmokePool}, {8, &GamePool::rocketSmokePool},  {1, &GamePool::sparkParticlePool},
        {3, &GamePool::explosionPool},   {9, &GamePool::sprayOfWaterPool}, {6, &GamePool::treeParticlePool}};
    for (std::size_t i = 0; i < std::size(kEffects); ++i)
        pool(effectSlots[i].first, kEffects[i].name, *effects[i], kEffects[i].initial, kEffects[i].capacity,
             *effectSlots[i].second);

    // The break burst of a pickup is not pooled.
    Effect breakBurst = kEffects[2];
    // The burst starts as a copy of row 2, Spark, and differs in name and type alone, so a change
    // to the spark's look changes it too. The copied pool sizes have no effect here.
    breakBurst.name = "ItemBeHitParticle";
    breakBurst.type = ParticleType::ItemBeHitParticle;
    GameObject& itemBurst = BuildEffect(scene, breakBurst);
    for (const std::string& file : ItemFileNames()) {
        const ItemData data = MunitionReader::ReadItem(assetsRoot + "/items/" + file + ".json");
        // The slot is found before the item is built, so an item the depot has no place for leaves
        // no unused template in the scene. If two files describe the same weapon, the later one
        // takes the slot.
        if (Ref<GameObject>* slot = ItemSlot(depot, data)) *slot = &BuildItem(scene, data, clips, itemBurst);
    }
    return depot;
}

}  // namespace brim
