#include "engine/core/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace brim {

namespace {

// Ken Perlin's reference permutation. Fixed, so generated terrain stays the
// same across builds and platforms.
constexpr std::array<std::uint8_t, 256> kPerm = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225,
    140, 36,  103, 30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148,
    247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203, 117, 35,  11,  32,
    57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175,
    74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,
    65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169,
    200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,
    52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212,
    207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104,
    218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241,
    81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157,
    184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180,
};

constexpr bool IsPermutation(const std::array<std::uint8_t, 256>& p) {
    std::array<bool, 256> seen{};
    for (std::uint8_t v : p) {
        if (seen[v]) return false;
        seen[v] = true;
    }
    return true;
}
// A typo in the table would bias the hash; catch it at compile time.
static_assert(IsPermutation(kPerm));

int Perm(int i) { return kPerm[static_cast<std::size_t>(i & 255)]; }

// 6t^5 - 15t^4 + 10t^3: zero first and second derivative at the cell edges.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double Lerp(double a, double b, double t) { return a + t * (b - a); }

// Four diagonals plus four axes; dot with the offset from the corner.
double Grad(int hash, double x, double y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// Lattice cell index wrapped to [0, 256) without converting a huge float to int.
int WrapCell(double cell) {
    double m = std::fmod(cell, 256.0);
    if (m < 0.0) m += 256.0;
    return static_cast<int>(m) & 255;
}

}  // namespace

float PerlinNoise2D(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;

    const double cx = std::floor(static_cast<double>(x));
    const double cy = std::floor(static_cast<double>(y));
    const int xi = WrapCell(cx);
    const int yi = WrapCell(cy);
    // Exact in double for any float input.
    const double fx = static_cast<double>(x) - cx;
    const double fy = static_cast<double>(y) - cy;

    const double u = Fade(fx);
    const double v = Fade(fy);

    const int a = Perm(xi) + yi;
    const int b = Perm(xi + 1) + yi;
    const int aa = Perm(a);
    const int ab = Perm(a + 1);
    const int ba = Perm(b);
    const int bb = Perm(b + 1);

    const double n = Lerp(Lerp(Grad(aa, fx, fy), Grad(ba, fx - 1.0, fy), u),
                          Lerp(Grad(ab, fx, fy - 1.0), Grad(bb, fx - 1.0, fy - 1.0), u), v);

    const double mapped = (n + 1.0) * 0.5;
    return static_cast<float>(mapped < 0.0 ? 0.0 : (mapped > 1.0 ? 1.0 : mapped));
}

}  // namespace brim
