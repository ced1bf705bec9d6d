/*
 * Builds the platform and renderer for the chosen mode and ties their lifetime to the scene's
 * services. Open creates the platform first because the renderer is built on it, and offers it to
 * the scene last, so a failed open leaves no pointer to a destroyed platform there. The destructor
 * withdraws the services and then tears down in reverse order.
 */
#include "engine/render/Display.h"

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"

namespace brim {

std::unique_ptr<Display> Display::Open(Scene& scene, const DisplayOptions& options, std::string* error) {
    std::unique_ptr<Display> d(new Display());
    d->scene_ = &scene;
    if (options.mode == DisplayOptions::Mode::Headless) {
        d->platform_ = std::make_unique<HeadlessPlatform>(options.window.width, options.window.height);
        d->renderer_ = std::make_unique<NullRenderer>(scene, *d->platform_);
        d->Offer();
        return d;
    }
    WindowOptions w = options.window;
    if (options.mode == DisplayOptions::Mode::Offscreen) {
        w.videoDriver = "offscreen";
        w.vsync = false;
    }
    auto sdl = SdlPlatform::Open(w, error);
    if (!sdl) return nullptr;
    d->platform_ = std::move(sdl);
    auto gl = GlRenderer::Create(scene, *d->platform_, error);
    if (!gl) return nullptr;
    d->renderer_ = std::move(gl);
    d->Offer();
    return d;
}

void Display::Offer() {
    scene_->Provide<Platform>(platform_.get());
    scene_->Provide<Input>(&platform_->input());
}

Display::~Display() {
    // Another display may have offered its own platform since; its services must stay.
    if (scene_ && scene_->Get<Platform>() == platform_.get()) {
        scene_->Provide<Platform>(nullptr);
        scene_->Provide<Input>(nullptr);
    }
    // The renderer's GL objects go before the context that holds them.
    renderer_.reset();
    platform_.reset();
}

bool Display::NextFrame() {
    platform_->PumpEvents();
    // Events are pumped first, so a close request ends the loop before another frame.
    return !platform_->quitRequested() && !renderer_->screenshotDone();
}

}  // namespace brim
