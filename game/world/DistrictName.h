#pragma once

namespace brim {

// The island's named districts; None until the player has been announced in one.
enum class DistrictName { None = 0, A, B, C, D, E, F, G, H, I, J, K, L, M, N };

}  // namespace brim
