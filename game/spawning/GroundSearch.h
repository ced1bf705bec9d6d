#pragma once
#include <cstdint>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace brim {

// One try of the spawners' ground search: a cast straight down from a fixed height at
// (x, z), a surface-tag test on what it hit, then a plain ray for the exact point. The
// spawners repeat it once a frame in their own routines until it succeeds.
class GroundSearch {
public:
    static constexpr float StartHeight = 100.0f;
    static constexpr float CastLength = 110.0f;
    static constexpr float CarCastRadius = 10.0f;
    static constexpr float ItemCastRadius = 1.0f;
    // No sphere: the first cast is a ray too.
    static constexpr float RayOnly = 0.0f;

    using Surfaces = std::span<const std::string_view>;
    // The player's car starts only on ground it can drive off at once.
    static constexpr std::array<std::string_view, 3> PlayerSurfaces = {"Lawn", "Desert", "Road"};
    static constexpr std::array<std::string_view, 5> SpawnSurfaces = {"Lawn", "Desert", "Mountain", "Road",
                                                                      "Sandbeach"};

    // The ground point under (x, z), or nothing when the try fails. `rayHit` keeps the last hit.
    static std::optional<Vector3> Try(PhysicsWorld* physics, float x, float z, float castRadius,
                                      Surfaces surfaces, std::uint32_t layer,
                                      std::optional<RaycastHit>& rayHit);

    static bool IsSurface(std::string_view tag, Surfaces surfaces);
    // Inside the area [minX, maxX] × [minZ, maxZ], bounds included.
    static bool InArea(const Vector3& p, const Vector2& rangeX, const Vector2& rangeZ);
};

}  // namespace brim
