#pragma once
#include "engine/core/Math.h"

namespace brim {

// Random points on the ground plane (y = 0) around the origin; callers add their centre.
// The draw order is fixed: a seeded run places everything the same way.
class MyRandom {
public:
    // At distance `radius` in a random direction.
    static Vector3 SpheresSideRandomPoint2D(float radius);
    // In a random direction at a distance from min to max + 1.
    static Vector3 BetweenTwoSpheresRandomPoint2D(float minSphereRadius, float maxSphereRadius);
    // In the square ring between two axis-aligned squares of half sides min and max.
    static Vector3 BetweenTwoCubesRandomPoint2D(float minHalfOfCubeSide, float maxHalfOfCubeSide);

private:
    static Vector3 RandomDirection2D();
};

}  // namespace brim
