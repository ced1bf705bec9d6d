#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "game/hud/FlagType.h"
#include "game/match/GameItemType.h"
#include "game/match/WeaponType.h"
#include "game/scene/ModelPiece.h"

namespace brim {

class GameObject;
class PhysicsWorld;
class Scene;
class WeaponsAndItemsDepot;

// Builds the munitions from assets/weapons and assets/items: the depot with its weapon and
// pickup templates, the bullet, rocket, grenade and blast templates, the particle effects
// and their pools, and the car sounds.
//
// Layers: projectiles and blasts sit on ProjectileLayer, which meets car bodies (0), the
// ground (8), scenery and itself, but not the car cores (9, for detection spheres only) nor
// the volume layer (2: water, sound volumes, pickups), which projectiles pass through anyway.
// Pickups sit on ItemLayer (2) so that ground casts and projectiles ignore them.
class CombatAssembly {
public:
    static constexpr int ProjectileLayer = 10;
    static constexpr int ItemLayer = 2;

    using Piece = ModelPiece;
    struct WeaponData {
        WeaponType weaponType = WeaponType::Pistol;
        int damage = 1;
        float shotInterval = 0.5f;
        int ammunitionQuantityPerBandolier = 10;
        int maxBandolier = 2;
        float reloadingTime = 2.0f;
        float accuracy = 0.0f;
        int range = 40;
        float bulletSpeed = 150.0f;
        std::string fireClip;
        Color flashColor{1.0f, 0.8f, 0.3f, 1.0f};
        std::vector<Piece> pieces;
        Vector3 muzzle{0, 0, 1};
    };
    struct ProjectileData {
        int moveSpeed = 90;
        int duration = 3;
    };
    struct Projectiles {
        ProjectileData bullet{150, 1}, rocket{90, 3}, grenade{30, 3};
        float blastRadius = 8.0f;
    };
    struct ItemData {
        std::string name;
        GameItemType gameItemType = GameItemType::Heart;
        WeaponType weaponType = WeaponType::None;
        FlagType flagType = FlagType::Heart;
        int effect = 2;  // GameItemEffect::Effect
        Vector3 rotation{0, 90, 0};
        float rotateSpeed = 1.0f;
        float floatDuration = 1.0f;
        float triggerRadius = 2.5f;
        std::vector<Piece> pieces;
    };

    static std::string DefaultAssetsRoot();
    // File stem of each weapon kind in assets/weapons.
    static std::string WeaponFileName(WeaponType type);
    static std::optional<WeaponData> ParseWeapon(std::string_view json);
    static std::optional<WeaponData> LoadWeapon(WeaponType type, const std::string& assetsRoot = DefaultAssetsRoot());
    static std::optional<ItemData> ParseItem(std::string_view json);
    static std::optional<Projectiles> ParseProjectiles(std::string_view json);
    // The defaults above, with a warning, when the file is missing or malformed.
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
};

}  // namespace brim
