#pragma once
#include <cstdint>
#include <utility>

#include "engine/render/GlProgram.h"
#include "engine/render/UiDrawList.h"

namespace brim {

// The full-screen blur. While it still mixes with the sharp picture, the camera draws into an
// offscreen picture, which is shrunk, blurred there (cheap at a quarter of the pixels) and
// laid over the sharp one. Fully blurred, the camera draws straight at the reduced size, and
// the result stands for the next few frames while its size holds: a blurred picture
// behind a menu shows no detail that a few frames could change. The last pass into the
// target writes every pixel, so it lays the overlay's full-screen dimming on as it goes.
class GlBlur {
public:
    // Frames a full blur's picture is shown before it is drawn again.
    static constexpr int kReuseFrames = 6;

    GlBlur() = default;
    ~GlBlur();
    GlBlur(const GlBlur&) = delete;
    GlBlur& operator=(const GlBlur&) = delete;

    bool Init(std::string* error);
    static bool Full(float blurSize) { return blurSize >= 1.0f; }
    // Binds the offscreen picture for the camera to draw into: width x height, or reduced by
    // `downsample` for a full blur. Returns the size to draw at.
    std::pair<int, int> Begin(int width, int height, int downsample, float blurSize);
    // Blurs by `blurSize` (0..3) and draws the result into `target` (0: the window), with
    // `cover` laid over it.
    void Finish(float blurSize, unsigned target, const UiDrawList::Cover& cover = {});
    // Whether the last full blur may stand for this frame instead of drawing the camera.
    bool Reusable(float blurSize, int width, int height, int downsample) const;
    // Draws the last full blur into `target`, scaled up, with `cover` laid over it.
    void Present(unsigned target, const UiDrawList::Cover& cover = {});
    // Counts a frame the last full blur stood for without being drawn (a kept frame showed it).
    void Stand() { ++cachedAge_; }
    // Which full blur was made last: a new number for each.
    std::uint64_t picture() const { return picture_; }

private:
    void Release();
    void Pass(unsigned srcTex, unsigned dstFbo, float dx, float dy);

    GlProgram blur_, composite_, present_;
    int blurStep_ = -1, blurTex_ = -1, sharpLoc_ = -1, blurredLoc_ = -1, mixLoc_ = -1;
    int compositeKeep_ = -1, compositeAdd_ = -1, presentTex_ = -1, presentKeep_ = -1, presentAdd_ = -1;
    unsigned vao_ = 0;
    unsigned sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0;
    unsigned smallFbo_[2] = {}, smallTex_[2] = {}, smallDepth_ = 0;
    int w_ = 0, h_ = 0, sw_ = 0, sh_ = 0, downsample_ = 0;
    bool reduced_ = false;     // this frame's camera draws at the reduced size
    bool cached_ = false;      // smallTex_[0] holds a full blur
    float cachedSize_ = 0.0f;
    int cachedAge_ = 0;        // frames it has been shown
    std::uint64_t picture_ = 0;
};

}  // namespace brim
