/*
 * Draws every number from one shared engine, so results depend on the seed and the order of all
 * calls. A float draw uses one engine output, while an integer draw may use several.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace brim {

// A fixed start: without a call to Seed, the sequence is the same in each run.
std::mt19937 Random::engine_{5489u};

void Random::Seed(std::uint64_t seed) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    engine_.seed(seq);
}

std::uint64_t Random::SeedFromEntropy() {
    std::random_device rd;
    std::uint64_t seed = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    Seed(seed);
    return seed;
}

std::uint32_t Random::NextUInt() { return static_cast<std::uint32_t>(engine_()); }

// Unbiased draw in [0, bound) by rejection on the 64-bit product (Lemire).
std::uint32_t Random::Below(std::uint32_t bound) {
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound, using unsigned wraparound. For bound 6 it is 4, so low halves 0
        // to 3 are redrawn.
        std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

int Random::Range(int a, int b) {
    if (a == b) return a;
    if (a < b) {
        // Subtracting in 64 bits avoids int overflow when the ends are far apart.
        auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>(Below(span)));
    }
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(a) - b);
    // Range(5, 2) has span 3 and yields 3, 4 or 5.
    return static_cast<int>(static_cast<std::int64_t>(b) + 1 + Below(span));
}

float Random::value() { return static_cast<float>(NextUInt() / 4294967295.0); }

float Random::Range(float a, float b) {
    double u = NextUInt() / 4294967295.0;
    auto r = static_cast<float>(a + (static_cast<double>(b) - a) * u);
    // Rounding to float can step past an end, so clamp to the ordered limits.
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

}  // namespace brim
