#pragma once
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

struct SDL_Window;
union SDL_Event;

namespace brim {

struct WindowOptions {
    std::string title = "Brimhaul";
    int width = 1280, height = 720;
    bool resizable = true;
    // Phones always run full screen.
    bool fullscreen = false;
    bool vsync = true;
    // Empty: SDL's own choice, or "offscreen" when there is no display at all.
    std::string videoDriver;
};

// An SDL2 window with an OpenGL ES 3.0 context, and its events turned into ours.
// One at a time: it owns SDL's start-up and shut-down.
class SdlPlatform final : public Platform {
public:
    // Null when SDL, the window or the context cannot be made; `error` says why.
    static std::unique_ptr<SdlPlatform> Open(const WindowOptions& options, std::string* error = nullptr);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void SwapBuffers() override;
    bool hasGraphics() const override { return true; }
    // The SDL video driver in use, e.g. "x11" or "offscreen".
    std::string videoDriver() const;

protected:
    void CollectEvents() override;

private:
    SdlPlatform() = default;
    void Translate(const SDL_Event& event);
    Vector2 FromWindow(float x, float y) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int windowW_ = 1, windowH_ = 1;
};

}  // namespace brim
