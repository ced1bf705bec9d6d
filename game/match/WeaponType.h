/*
 * Numbers the weapons; a zeroed value reads as Pistol, not None.
 */
#pragma once

namespace brim {

enum class WeaponType { Pistol = 0, Shotgun = 1, MachineGun = 2, RPG = 3, TankGun = 4, Grenade = 5, AK47 = 6, None = 7 };

}  // namespace brim
