#pragma once
#include <cstdint>
#include <random>

namespace brim {

// The one process-wide uniform generator. The shipped game seeds it from entropy;
// --seed and tests seed it so a run can be replayed.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Returns the seed it chose, so a run can be reported and replayed.
    static std::uint64_t SeedFromEntropy();

    // a ≤ n < b. With a > b the exclusion stays on b: b < n ≤ a. a == b gives a.
    static int Range(int a, int b);
    // Between a and b with both ends included, in either order.
    static float Range(float a, float b);
    // 0..1, both ends included.
    static float value();
    static std::uint32_t NextUInt();

private:
    static std::uint32_t Below(std::uint32_t bound);
    static std::mt19937 engine_;
};

}  // namespace brim
