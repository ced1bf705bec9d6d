#pragma once
#include "engine/render/GlProgram.h"

namespace brim {

// The full-screen blur: the camera draws into an offscreen picture, which is shrunk,
// blurred there (cheap at a quarter of the pixels) and laid over the sharp one.
class GlBlur {
public:
    GlBlur() = default;
    ~GlBlur();
    GlBlur(const GlBlur&) = delete;
    GlBlur& operator=(const GlBlur&) = delete;

    bool Init(std::string* error);
    // Binds the offscreen picture of size w x h for the camera to draw into.
    void Begin(int width, int height, int downsample);
    // Blurs by `blurSize` (0..3) and draws the result into `target` (0: the window).
    void Finish(float blurSize, unsigned target);

private:
    void Release();
    void Pass(unsigned srcTex, unsigned dstFbo, float dx, float dy);

    GlProgram blur_, composite_;
    int blurStep_ = -1, blurTex_ = -1, sharpLoc_ = -1, blurredLoc_ = -1, mixLoc_ = -1;
    unsigned vao_ = 0;
    unsigned sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0;
    unsigned smallFbo_[2] = {}, smallTex_[2] = {};
    int w_ = 0, h_ = 0, sw_ = 0, sh_ = 0, downsample_ = 0;
};

}  // namespace brim
