#pragma once
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"

namespace brim {

class Platform;

// The drawing layer of a scene: draws at the end of every frame. Constructing one attaches
// it to the scene and offers it (and its RenderSettings) as services; destroying detaches.
class Renderer : public SceneSystem {
public:
    Renderer(Scene& scene, Platform& platform);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int screenWidth() const;
    int screenHeight() const;
    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }
    // False for the null renderer: nothing is drawn and no picture can be taken.
    virtual bool drawsPixels() const = 0;

    // Writes a PNG of the first frame drawn at or after `atGameSeconds` of scaled game time.
    // False when this renderer draws nothing.
    bool RequestScreenshot(std::string path, double atGameSeconds);
    bool screenshotPending() const { return !shotPath_.empty() && !shotDone_; }
    bool screenshotDone() const { return shotDone_; }
    // Empty on success.
    const std::string& screenshotError() const { return shotError_; }
    // Writes the next frame drawn to `path` as a PNG while the run goes on (a player's
    // screenshot key). False when this renderer draws nothing.
    bool SaveNextFrame(std::string path);

    // Keep a copy of every frame drawn (tests look at pixels through it).
    void SetCaptureFrames(bool on) { captureFrames_ = on; }
    const Image& lastFrame() const { return lastFrame_; }

protected:
    Scene& scene() { return *scene_; }
    Platform& platform() { return *platform_; }
    // Subclasses call these once the frame is drawn and before it is shown.
    bool WantsPixelsThisFrame() const;
    void TakePixels(Image frame);

private:
    Scene* scene_;
    Platform* platform_;
    RenderSettings settings_;
    std::string shotPath_;
    double shotAt_ = 0.0;
    bool shotDone_ = false;
    std::string shotError_;
    bool captureFrames_ = false;
    Image lastFrame_;
    std::string savePath_;
};

}  // namespace brim
