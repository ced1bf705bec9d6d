#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/VehicleRig.h"
#include "engine/render/Color.h"
#include "game/hud/FlagType.h"
#include "game/match/PlayerInformation.h"
#include "game/match/WeaponType.h"
#include "game/scene/ModelPiece.h"

namespace brim {

// One car model file of assets/cars (written by tools/cars): physics rig, game numbers,
// store texts, paints and the low-poly model.
struct CarModel {
    struct WeaponMount {
        WeaponType weapon = WeaponType::None;
        Vector3 mount;
    };
    std::string name;
    VehicleRig rig;
    float maxSpeed = 60.0f;
    float maxSteerAngle = 28.0f;
    int downForce = 45000;
    FlagType flagType = FlagType::UnknownPoint;
    int maxHp = 1;
    int hitRate = 0;
    // What the model carries as the player's car; computer cars always start on the pistol.
    WeaponType defaultWeapon = WeaponType::Pistol;
    WeaponType disposableWeapon = WeaponType::None;
    float maxX = 5, minX = -5, maxZ = 10, minZ = -10;
    std::vector<WeaponMount> builtInWeapons;
    std::vector<std::pair<CarColor, Color>> colors;
    std::string carName, stunt;
    int infoHp = 0, infoHitRate = 0, money = 0;
    // The model's own texts (its name, its trait) by language code: key and text.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> texts;
    std::vector<ModelPiece> pieces;
    std::vector<ModelPiece> turretPieces;
    Vector3 turretMount, checkFront, ignition, exhaust;
};

// Which models the computer drives (ordinary to strongest) and which the store sells.
struct CarRoster {
    std::vector<std::string> computer;
    std::vector<std::string> store;
};

}  // namespace brim
