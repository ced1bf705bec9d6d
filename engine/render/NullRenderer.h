#pragma once
#include "engine/render/Renderer.h"

namespace brim {

// For headless runs: draws nothing, yet cameras still answer world-to-screen with the
// platform's screen size, so the game logic runs exactly as with a window.
class NullRenderer final : public Renderer {
public:
    using Renderer::Renderer;
    bool drawsPixels() const override { return false; }
};

}  // namespace brim
