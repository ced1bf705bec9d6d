/*
 * Decides whether a spot can take a spawned object and at what height. Try makes the casts and
 * uses IsSurface to judge the first hit, while InArea is a separate test that Try leaves to its
 * callers.
 */
#include "game/spawning/GroundSearch.h"

#include "engine/physics/Collider.h"

namespace brim {

bool GroundSearch::IsSurface(std::string_view tag, Surfaces surfaces) {
    for (std::string_view s : surfaces)
        if (s == tag) return true;
    return false;
}

bool GroundSearch::InArea(const Vector3& p, const Vector2& rangeX, const Vector2& rangeZ) {
    return p.x >= rangeX.x && p.x <= rangeX.y && p.z >= rangeZ.x && p.z <= rangeZ.y;
}

// The ray starts at y = 100 and is 110 long, so ground below y = -10 is not found. Without physics
// the try fails and rayHit keeps its earlier value; otherwise it is overwritten even when the try
// fails.
std::optional<Vector3> GroundSearch::Try(PhysicsWorld* physics, float x, float z, float castRadius,
                                         Surfaces surfaces, std::uint32_t layer,
                                         std::optional<RaycastHit>& rayHit) {
    if (!physics) return std::nullopt;
    const Vector3 origin{x, StartHeight, z};
    const Vector3 down{0.0f, -1.0f, 0.0f};
    rayHit = castRadius > 0.0f ? physics->SphereCast(origin, castRadius, down, CastLength, layer)
                               : physics->Raycast(origin, down, CastLength, layer);
    if (!rayHit || !rayHit->collider || !IsSurface(rayHit->collider->tag(), surfaces)) return std::nullopt;
    // The sphere touches the ground off-centre on slopes; the point is right under (x, z).
    rayHit = physics->Raycast(origin, down, CastLength, layer);
    if (!rayHit) return std::nullopt;
    return rayHit->point;
}

}  // namespace brim
