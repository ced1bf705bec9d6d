#pragma once

namespace brim {

// Improved Perlin gradient noise in [0, 1]; smooth (C2) and deterministic.
// Exactly 0.5 on integer lattice points, and the lattice repeats every 256
// cells on both axes. Non-finite input gives 0.5. Past 2^24 every float is an
// integer, so very large coordinates sit on the lattice and read 0.5.
float PerlinNoise2D(float x, float y);

}  // namespace brim
