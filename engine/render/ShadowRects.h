#pragma once
#include <array>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Matrix4.h"

namespace brim {

class ShadowReach;

// Pixels of the picture, from (x0, y0) up to but not including (x1, y1); y up as in GL.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long area() const { return static_cast<long>(x1 - x0) * static_cast<long>(y1 - y0); }
};

// The rectangles of the picture where shadows can fall on a wide surface (a tile's ground):
// the surface is drawn with the shadow map inside them and without it everywhere else.
// Overlapping rectangles are merged when their union costs no more pixels than both.
class ShadowRects {
public:
    void Begin(const Matrix4& viewProj, int width, int height);
    void Clear() { rects_.clear(); }
    // The picture's rectangles around every point of this world box a shadow can darken;
    // `planes` as for ShadowReach::Regions.
    void Add(const ShadowReach& reach, const Bounds& world, const std::array<Vector3, 3>* planes = nullptr,
             std::size_t planeCount = 0);
    const std::vector<PixelRect>& rects() const { return rects_; }
    long area() const;

private:
    // The rectangle around a world box; the whole picture when part of it lies behind the eye.
    PixelRect OnScreen(const Bounds& world) const;
    void Merge(PixelRect r);

    Matrix4 viewProj_;
    int width_ = 0, height_ = 0;
    std::vector<PixelRect> rects_;
    std::vector<Bounds> regions_;
};

}  // namespace brim
