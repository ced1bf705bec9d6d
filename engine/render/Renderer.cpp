/*
 * Offers a renderer to its scene and handles pictures of drawn frames. A subclass asks
 * WantsPixelsThisFrame and passes the image to TakePixels, which serves the one-off save, the
 * timed screenshot and the capture from that same image.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace brim {

Renderer::Renderer(Scene& scene, Platform& platform) : scene_(&scene), platform_(&platform) {
    scene.AddSystem(*this);
    scene.Provide<Renderer>(this);
    scene.Provide<RenderSettings>(&settings_);
}

Renderer::~Renderer() {
    scene_->RemoveSystem(*this);
    // Another renderer may have taken over the services since; its entries must stay.
    if (scene_->Get<Renderer>() == this) {
        scene_->Provide<Renderer>(nullptr);
        scene_->Provide<RenderSettings>(nullptr);
    }
}

int Renderer::screenWidth() const { return platform_->screenWidth(); }
int Renderer::screenHeight() const { return platform_->screenHeight(); }

bool Renderer::RequestScreenshot(std::string path, double atGameSeconds) {
    if (!drawsPixels()) return false;
    shotPath_ = std::move(path);
    shotAt_ = atGameSeconds;
    shotDone_ = false;
    shotError_.clear();
    return true;
}

bool Renderer::SaveNextFrame(std::string path) {
    if (!drawsPixels()) return false;
    savePath_ = std::move(path);
    return true;
}

bool Renderer::WantsPixelsThisFrame() const {
    // The small tolerance accepts a clock that rounding leaves a hair short of shotAt_.
    return captureFrames_ || !savePath_.empty() || (screenshotPending() && scene_->time().time >= shotAt_ - 1e-9);
}

void Renderer::TakePixels(Image frame) {
    if (!savePath_.empty()) {
        if (!frame.WritePng(savePath_)) Log::Warning("cannot write the screenshot " + savePath_);
        savePath_.clear();
    }
    if (screenshotPending() && scene_->time().time >= shotAt_ - 1e-9) {
        if (!frame.WritePng(shotPath_)) shotError_ = "cannot write " + shotPath_;
        // Set on failure too, so a path that cannot be written is tried once, not every frame.
        shotDone_ = true;
    }
    // Comes last because the move gives away the pixels the writes above need.
    if (captureFrames_) lastFrame_ = std::move(frame);
}

}  // namespace brim
