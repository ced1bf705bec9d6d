#pragma once

namespace brim {

// What a pickup gives: medicine or a weapon.
enum class GameItemType { Heart = 0, Weapon = 1 };

}  // namespace brim
