#pragma once
#include <string>

namespace brim {

// The assets folder the UI loads from: $BRIMHAUL_ASSETS, else the source tree's assets/,
// else ./assets.
std::string UiAssetsRoot();

}  // namespace brim
