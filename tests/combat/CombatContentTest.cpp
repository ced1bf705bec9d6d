// The weapon, projectile and pickup files as shipped, and what bad ones give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/ContentError.h"
#include "game/content/MunitionReader.h"
#include "game/scene/CombatAssembly.h"

namespace brim {
namespace {

TEST(CombatContentTest, EveryWeaponLoadsAndLeadsWithItsProjectilesRealSpeed) {
    const Projectiles p = CombatAssembly::LoadProjectiles();
    for (WeaponType t : {WeaponType::Pistol, WeaponType::Shotgun, WeaponType::MachineGun, WeaponType::RPG,
                         WeaponType::TankGun, WeaponType::Grenade, WeaponType::AK47}) {
        const WeaponData w = CombatAssembly::LoadWeapon(t);
        // Compared exactly: a lead worked out from a weapon speed that differs from its
        // projectile's would put the shot beside a moving target.
        EXPECT_EQ(w.bulletSpeed, CombatAssembly::ProjectileSpeed(p, t)) << CombatAssembly::WeaponFileName(t);
        EXPECT_GE(w.range, 30);
        // The ceiling is tied to the 90 below: 80 + 10 = 90. A weapon with a longer range needs
        // both numbers raised, and bullets that fly far enough.
        EXPECT_LE(w.range, 80);
        EXPECT_FALSE(w.pieces.empty());
        EXPECT_FALSE(w.fireClip.empty());
    }
    // Bullets outlive the farthest target fire control keeps (range + 10).
    EXPECT_GE(p.bullet.moveSpeed * p.bullet.duration, 90);
}

TEST(CombatContentTest, EveryPickupLoadsWithTheMarkerOfWhatItGives) {
    // Walks the list the assembly itself gives, so a pickup added there is read and checked here
    // without a change to the loop.
    for (const std::string& name : CombatAssembly::ItemFileNames()) {
        const ItemData item = MunitionReader::ReadItem(CombatAssembly::DefaultAssetsRoot() + "/items/" + name + ".json");
        if (item.gameItemType == GameItemType::Heart) EXPECT_EQ(item.flagType, FlagType::Heart);
        else EXPECT_EQ(CombatAssembly::WeaponFileName(item.weaponType), name == "machinegun" ? "MachineGun"
                                                                       : name == "ak47"        ? "AK47"
                                                                       : name == "rpg"         ? "RPG"
                                                                       : name == "shotgun"     ? "Shotgun"
                                                                                               : "Grenade");
    }
}

// Each bad file is refused with the place and the reason, never half read.
TEST(CombatContentTest, MalformedFilesAreRefusedWithThePlaceAndTheReason) {
    using Read = std::function<void(std::string_view)>;
    // The text is parsed from memory and no file is opened; the second argument is only the name
    // that the error message must begin with.
    const Read weapon = [](std::string_view t) { MunitionReader::ParseWeapon(t, "w.json"); };
    const Read item = [](std::string_view t) { MunitionReader::ParseItem(t, "i.json"); };
    const Read projectiles = [](std::string_view t) { MunitionReader::ParseProjectiles(t, "p.json"); };
    // Messages come in two forms. Text that is not valid JSON gives name:line:column, so a lone
    // "{" fails at 1:2, just after its one character. Valid JSON with bad content gives the path
    // of the value, with "/" for the root and list positions counted from 0, as in
    // /model/pieces/0/size. The range of 4000000000 is above 2147483647, the largest 32-bit int,
    // and must be reported as out of range, not wrapped into some other number.
    const struct {
        // Points at one of the three readers above, which must therefore outlive the table.
        const Read* read;
        const char* text;
        // Only the start of the expected message, so the list of allowed values or the parser's
        // own wording may change after it.
        const char* message;
    } cases[] = {
        {&weapon, "", "w.json:1:1: "},
        {&weapon, "{", "w.json:1:2: "},
        {&weapon, "[]", "w.json: /: expected an object, got an array"},
        {&weapon, R"({"damage": 1})", "w.json: /: 'weaponType' is missing"},
        {&weapon, R"({"weaponType": "Laser"})", "w.json: /weaponType: expected one of AK47, Grenade, MachineGun,"},
        {&weapon, R"({"weaponType": "None"})", "w.json: /weaponType: expected one of"},
        {&weapon, R"({"weaponType": "Pistol", "damage": "x"})", "w.json: /damage: expected a whole number, got text"},
        {&weapon, R"({"weaponType": "Pistol", "ammunitionQuantityPerBandolier": 0})",
         "w.json: /ammunitionQuantityPerBandolier: expected a whole number from 1 to 10000, got 0"},
        {&weapon, R"({"weaponType": "Pistol", "range": 4000000000})", "w.json: /range: expected a whole number from 1"},
        {&weapon, R"({"weaponType": "Pistol", "shotInterval": -1})", "w.json: /shotInterval: expected a number from"},
        {&weapon, R"({"weaponType": "Pistol", "fireClip": "../../save/brimhaul.db"})", "w.json: /fireClip: a sound file"},
        {&weapon, R"({"weaponType": "Pistol", "model": {"muzzle": [0, 1]}})", "w.json: /model/muzzle: expected three numbers"},
        {&weapon, R"({"weaponType": "Pistol", "model": {"pieces": [{"size": "big"}]}})",
         "w.json: /model/pieces/0/size: expected three numbers, got text"},
        {&item, "", "i.json:1:1: "},
        {&item, R"({"gameItemType": "Weapon", "weaponType": "None", "flagType": "Heart"})",
         "i.json: /: a weapon pickup needs the weaponType it gives"},
        {&item, R"({"gameItemType": "Heart", "flagType": "Nope"})", "i.json: /flagType: expected one of"},
        {&item, R"({"gameItemType": "Coin", "flagType": "Heart"})", "i.json: /gameItemType: expected one of Heart, Weapon"},
        {&item, R"({"gameItemType": "Heart", "flagType": "Heart", "effect": "Spin"})", "i.json: /effect: expected one of"},
        {&item, R"({"gameItemType": "Heart", "flagType": "Heart", "triggerRadius": 1e999})", "i.json: "},
        {&projectiles, "nope", "p.json:1:2: "},
        {&projectiles, R"({"bullet": []})", "p.json: /bullet: expected an object, got an array"},
        {&projectiles, R"({"rocket": {"duration": 0}})", "p.json: /rocket/duration: expected a whole number from 1 to 60"},
        {&projectiles, R"({"blast": {"radius": "wide"}})", "p.json: /blast/radius: expected a number, got text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (*c.read)(c.text);
            // Reached only when the reader did not throw. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "read without complaint";
        } catch (const ContentError& e) {
            // rfind with position 0 can match only at the very start, which makes this a "starts
            // with" test.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// The depot cannot be built without its files: the error names the one missing.
TEST(CombatContentTest, AMissingFileStopsTheBuildNamingIt) {
    try {
        CombatAssembly::LoadProjectiles("/nonexistent");
        ADD_FAILURE() << "read without complaint";
    } catch (const ContentError& e) {
        // The whole message is compared, including the path built from the given root and the
        // reader's own "/weapons/projectiles.json".
        EXPECT_STREQ(e.what(), "/nonexistent/weapons/projectiles.json: cannot be opened");
    }
}

}  // namespace
}  // namespace brim
