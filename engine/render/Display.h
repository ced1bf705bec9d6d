#pragma once
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Renderer.h"

namespace brim {

class Scene;

struct DisplayOptions {
    enum class Mode {
        Headless,   // no window, null renderer: --headless
        Window,     // a real window with GL ES
        Offscreen,  // GL ES with no window and no X server: screenshots on CI
    };
    Mode mode = Mode::Window;
    WindowOptions window;
};

// The platform and renderer a run uses, picked and wired together in one place. The scene
// gets them as services: Platform, Input, Renderer, RenderSettings. Declare it after the
// scene so it goes first.
class Display {
public:
    // Null, with `error` set, when a window or GL context cannot be had.
    static std::unique_ptr<Display> Open(Scene& scene, const DisplayOptions& options, std::string* error = nullptr);
    ~Display();

    Platform& platform() { return *platform_; }
    Renderer& renderer() { return *renderer_; }

    // Call before every frame (the loop's keepRunning): takes in the events and says
    // whether to go on — false once the window was closed or a requested screenshot is written.
    bool NextFrame();

private:
    Display() = default;
    void Offer();
    Scene* scene_ = nullptr;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace brim
