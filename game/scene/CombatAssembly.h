#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/content/MunitionData.h"

namespace brim {

class GameObject;
class PhysicsWorld;
class Scene;
class WeaponsAndItemsDepot;

// Builds the munitions from assets/weapons and assets/items: the depot with its weapon and
// pickup templates, the bullet, rocket, grenade and blast templates, the particle effects
// and their pools, and the car sounds. An unusable munitions file is a ContentError.
//
// Layers: projectiles and blasts sit on ProjectileLayer, which meets car bodies (0), the
// ground (8), scenery and itself, but not the car cores (9, for detection spheres only) nor
// the volume layer (2: water, sound volumes, pickups), which projectiles pass through anyway.
// Pickups sit on ItemLayer (2) so that ground casts and projectiles ignore them.
class CombatAssembly {
public:
    static constexpr int ProjectileLayer = 10;
    static constexpr int ItemLayer = 2;

    static std::string DefaultAssetsRoot();
    // File stem of each weapon kind in assets/weapons.
    static std::string WeaponFileName(WeaponType type);
    // The weapon file of `type`; a ContentError when it is unusable.
    static WeaponData LoadWeapon(WeaponType type, const std::string& assetsRoot = DefaultAssetsRoot());
    static Projectiles LoadProjectiles(const std::string& assetsRoot = DefaultAssetsRoot());
    // The speed of what a weapon of `type` fires; the weapon's bulletSpeed must equal it.
    static float ProjectileSpeed(const Projectiles& projectiles, WeaponType type);
    // The pickup files in assets/items, in the depot's order.
    static const std::vector<std::string>& ItemFileNames();

    // Everything above into `scene`; the depot goes on the object tagged "WeaponsAndItemsDepot"
    // (made when absent). Returns the depot.
    static WeaponsAndItemsDepot& Build(Scene& scene, const std::string& assetsRoot = DefaultAssetsRoot());
    // A complete weapon of `type` (model, muzzle, flash, sounds) under `parent`, or as a
    // template when `parent` is null. A grenade weapon takes its grenade from the depot's.
    static GameObject& BuildWeapon(Scene& scene, WeaponType type, GameObject* parent,
                                   const std::string& assetsRoot = DefaultAssetsRoot());
    // The clips of a car's CarAudio, decoded once for all the car templates.
    struct CarClips {
        AudioClip start, engine, explosion, getItem, getWeapon, poison, water, bubbling;
    };
    static CarClips LoadCarClips(const std::string& assetsRoot = DefaultAssetsRoot());
    // CarAudio with these clips, on a car template.
    static void AddCarAudio(GameObject& car, const CarClips& clips);
    static void SetUpLayers(PhysicsWorld& physics);
    // Works out at load what a gun thrown from any of `cars` (copies of these templates, or
    // the cars themselves) lands on: the guns they are built with and every depot weapon on
    // each of their mounts. Without it the pickup that throws a gun first pays for it.
    static void PrepareThrownWeapons(Scene& scene, const std::vector<GameObject*>& cars);
};

}  // namespace brim
