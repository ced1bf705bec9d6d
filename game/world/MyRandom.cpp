#include "game/world/MyRandom.h"

#include "engine/core/Random.h"

namespace brim {

// Both axes draw up to 1.1, not 1: directions lean slightly toward +x and +z.
Vector3 MyRandom::RandomDirection2D() {
    float dx = Random::Range(-1.0f, 1.1f);
    float dz = Random::Range(-1.0f, 1.1f);
    return Vector3(dx, 0.0f, dz).normalized();
}

Vector3 MyRandom::SpheresSideRandomPoint2D(float radius) { return RandomDirection2D() * radius; }

Vector3 MyRandom::BetweenTwoSpheresRandomPoint2D(float minSphereRadius, float maxSphereRadius) {
    Vector3 direction = RandomDirection2D();
    float r = Random::Range(minSphereRadius, maxSphereRadius + 1.0f);
    return direction * r;
}

Vector3 MyRandom::BetweenTwoCubesRandomPoint2D(float minHalfOfCubeSide, float maxHalfOfCubeSide) {
    const float m = minHalfOfCubeSide;
    const float M = maxHalfOfCubeSide;
    float x, z;
    if (Random::Range(0, 2) == 1) {
        // A band across the full width, above or below the inner square.
        x = Random::Range(-M, M + 1.0f);
        z = Random::Range(0, 2) == 1 ? Random::Range(-m, -M - 1.0f) : Random::Range(m, M + 1.0f);
    } else {
        // A band across the full height, left or right of it.
        x = Random::Range(0, 2) == 1 ? Random::Range(-m, -M - 1.0f) : Random::Range(m, M + 1.0f);
        z = Random::Range(-M, M + 1.0f);
    }
    return {x, 0.0f, z};
}

}  // namespace brim
