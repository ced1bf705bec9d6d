/*
 * Turns the world boxes that shadows can fall in into a short list of screen rectangles. Begin
 * sets the view and empties the list; Add then gets a surface's regions from ShadowReach, projects
 * each one with OnScreen and folds it in through Merge. Begin must come first for each new view,
 * since the rectangles are in that view's pixels.
 */
#include "engine/render/ShadowRects.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ShadowReach.h"

namespace brim {

void ShadowRects::Begin(const Matrix4& viewProj, int width, int height) {
    viewProj_ = viewProj;
    width_ = width;
    height_ = height;
    rects_.clear();
}

// Rectangles that cross without merging both count their shared pixels, so this can exceed the
// area covered.
long ShadowRects::area() const {
    long sum = 0;
    for (const PixelRect& r : rects_) sum += r.area();
    return sum;
}

PixelRect ShadowRects::OnScreen(const Bounds& b) const {
    const PixelRect all{0, 0, width_, height_};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int k = 0; k < 8; ++k) {
        const Vector3 w{(k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z};
        const Vector4 clip = viewProj_ * Vector4{w.x, w.y, w.z, 1.0f};
        // A corner level with or behind the eye has no usable projection, so the whole screen
        // stands in. Written negated so that a NaN ends up here too.
        if (!(clip.w > 1e-4f)) return all;
        // Maps -1..1 to 0..width: at width 800, a ratio of 0.5 lands on 600.
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width_);
        const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height_);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // A pixel is shaded at its centre: a pixel more on every side keeps rounding out of it.
    auto clampX = [&](float v) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(width_))); };
    auto clampY = [&](float v) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(height_))); };
    // A box well off the screen clamps to no width or height, and Merge drops it.
    return {clampX(std::floor(minX) - 1.0f), clampY(std::floor(minY) - 1.0f), clampX(std::ceil(maxX) + 1.0f),
            clampY(std::ceil(maxY) + 1.0f)};
}

void ShadowRects::Merge(PixelRect r) {
    if (r.x1 <= r.x0 || r.y1 <= r.y0) return;
    for (std::size_t i = 0; i < rects_.size();) {
        const PixelRect& e = rects_[i];
        const PixelRect u{std::min(e.x0, r.x0), std::min(e.y0, r.y0), std::max(e.x1, r.x1), std::max(e.y1, r.y1)};
        // Joins two when one rectangle costs no more pixels than both: spans 0-10 and 5-15, each
        // 10 high, give 150 against 200.
        if (u.area() <= e.area() + r.area()) {
            // The union may now swallow others: take it out and go round again with it.
            r = u;
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects_.push_back(r);
}

void ShadowRects::Add(const ShadowReach& reach, const Bounds& world, const std::array<Vector3, 3>* planes,
                      std::size_t planeCount) {
    reach.Regions(world, planes, planeCount, regions_);
    for (const Bounds& b : regions_) Merge(OnScreen(b));
}

}  // namespace brim
