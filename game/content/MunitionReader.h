#pragma once
#include <string>
#include <string_view>

#include "game/content/MunitionData.h"

namespace brim {

class JsonIn;

// Reads the weapon, pickup and projectile files of assets/weapons and assets/items. Throws a
// ContentError naming the file, the place and the reason when one is missing, garbled, of
// the wrong kinds or beyond what the game can use: a match cannot be played without them.
class MunitionReader {
public:
    // A weapon file; with `expected` other than None its weaponType must be that kind.
    static WeaponData ReadWeapon(const std::string& path, WeaponType expected = WeaponType::None);
    static WeaponData ParseWeapon(std::string_view text, const std::string& file);
    static ItemData ReadItem(const std::string& path);
    static ItemData ParseItem(std::string_view text, const std::string& file);
    static Projectiles ReadProjectiles(const std::string& path);
    static Projectiles ParseProjectiles(std::string_view text, const std::string& file);

private:
    static WeaponData WeaponFrom(const JsonIn& j, WeaponType expected);
    static ItemData ItemFrom(const JsonIn& j);
    static Projectiles ProjectilesFrom(const JsonIn& j);
};

}  // namespace brim
