#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "game/hud/FlagType.h"
#include "game/match/GameItemType.h"
#include "game/match/WeaponType.h"
#include "game/scene/ModelPiece.h"

namespace brim {

// One weapon file of assets/weapons: its numbers, sound, muzzle flash and model.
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
    std::string fireClip;  // a file of assets/sounds
    Color flashColor{1.0f, 0.8f, 0.3f, 1.0f};
    std::vector<ModelPiece> pieces;
    Vector3 muzzle{0, 0, 1};
};

// What one kind of projectile does in flight.
struct ProjectileData {
    int moveSpeed = 90;
    int duration = 3;
};

// assets/weapons/projectiles.json.
struct Projectiles {
    ProjectileData bullet{150, 1}, rocket{90, 3}, grenade{30, 3};
    float blastRadius = 8.0f;
};

// One pickup file of assets/items.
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
    std::vector<ModelPiece> pieces;
};

}  // namespace brim
