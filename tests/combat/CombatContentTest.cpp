// The weapon, projectile and pickup files as shipped, and what bad ones give.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/scene/CombatAssembly.h"

namespace brim {
namespace {

TEST(CombatContentTest, EveryWeaponLoadsAndLeadsWithItsProjectilesRealSpeed) {
    const CombatAssembly::Projectiles p = CombatAssembly::LoadProjectiles();
    for (WeaponType t : {WeaponType::Pistol, WeaponType::Shotgun, WeaponType::MachineGun, WeaponType::RPG,
                         WeaponType::TankGun, WeaponType::Grenade, WeaponType::AK47}) {
        auto w = CombatAssembly::LoadWeapon(t);
        ASSERT_TRUE(w) << CombatAssembly::WeaponFileName(t);
        EXPECT_EQ(w->bulletSpeed, CombatAssembly::ProjectileSpeed(p, t)) << CombatAssembly::WeaponFileName(t);
        EXPECT_GE(w->range, 30);
        EXPECT_LE(w->range, 80);
        EXPECT_FALSE(w->pieces.empty());
        EXPECT_FALSE(w->fireClip.empty());
    }
    // Bullets outlive the farthest target fire control keeps (range + 10).
    EXPECT_GE(p.bullet.moveSpeed * p.bullet.duration, 90);
}

TEST(CombatContentTest, EveryPickupLoadsWithTheMarkerOfWhatItGives) {
    for (const std::string& name : CombatAssembly::ItemFileNames()) {
        std::ifstream in(CombatAssembly::DefaultAssetsRoot() + "/items/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        auto item = CombatAssembly::ParseItem(text.str());
        ASSERT_TRUE(item) << name;
        if (item->gameItemType == GameItemType::Heart) EXPECT_EQ(item->flagType, FlagType::Heart);
        else EXPECT_EQ(CombatAssembly::WeaponFileName(item->weaponType), name == "machinegun" ? "MachineGun"
                                                                       : name == "ak47"        ? "AK47"
                                                                       : name == "rpg"         ? "RPG"
                                                                       : name == "shotgun"     ? "Shotgun"
                                                                                               : "Grenade");
    }
}

TEST(CombatContentTest, MalformedFilesAreRefusedNotCrashedOn) {
    for (const char* text : {"", "{", "[]", R"({"weaponType": "Laser"})", R"({"weaponType": "Pistol", "damage": "x"})",
                             R"({"weaponType": "Pistol", "ammunitionQuantityPerBandolier": 0})"})
        EXPECT_FALSE(CombatAssembly::ParseWeapon(text)) << text;
    for (const char* text : {"", R"({"gameItemType": "Weapon", "weaponType": "None", "flagType": "Heart"})",
                             R"({"gameItemType": "Heart", "flagType": "Nope"})"})
        EXPECT_FALSE(CombatAssembly::ParseItem(text)) << text;
    EXPECT_FALSE(CombatAssembly::ParseProjectiles("nope"));
    const auto fallback = CombatAssembly::LoadProjectiles("/nonexistent");
    EXPECT_EQ(fallback.bullet.moveSpeed, 150);
}

}  // namespace
}  // namespace brim
