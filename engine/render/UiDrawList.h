#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace brim {

class Texture;

// The 2D overlay of one frame: textured, coloured quads in UI units (origin at the screen
// centre, y up) over a virtual screen, in drawing order. Quads that follow each other with
// the same texture and clip rectangle share one batch, so the GPU draws them in one call.
// A solid quad (its texels all white) needs no texture: solid quads batch on their own, and
// the GPU draws them without a texture fetch.
class UiDrawList {
public:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    static_assert(sizeof(Vertex) == 20, "vertices are compared as bytes");
    // A clip rectangle in screen pixels from the bottom-left; w < 0 means none.
    struct ClipRect {
        int x = 0, y = 0, w = -1, h = -1;
        bool enabled() const { return w >= 0; }
        bool operator==(const ClipRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    };
    struct Batch {
        const Texture* texture = nullptr;
        std::shared_ptr<Texture> keepAlive;
        ClipRect clip;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        bool solid = false;  // every quad is its vertex colour alone
        std::uint64_t version = 0;  // the texture's, when its last quad was added
    };
    // A colour over the whole picture, as blending would lay it: picture * keep + add.
    struct Cover {
        float keep = 1.0f;
        Color add{0, 0, 0, 0};
        bool any() const { return keep < 1.0f || add.r > 0 || add.g > 0 || add.b > 0 || add.a > 0; }
        bool operator==(const Cover& o) const {
            return keep == o.keep && add.r == o.add.r && add.g == o.add.g && add.b == o.add.b && add.a == o.add.a;
        }
    };

    void Clear(Vector2 virtualSize);
    Vector2 virtualSize() const { return virtualSize_; }

    // Corners in UI units: bottom-left, bottom-right, top-right, top-left; uv0 bottom-left, uv1 top-right
    // (texture v runs from the top row down, as Texture stores it).
    // `solid`: the texels under uv0..uv1 are all opaque white.
    void AddQuad(const std::shared_ptr<Texture>& texture, const Vector2 corners[4], Vector2 uv0, Vector2 uv1,
                 const Color& color, const ClipRect& clip, bool solid = false);

    // Takes the solid, unclipped quads that open the list and cover the whole virtual screen
    // off it, as one colour: a pass that already writes every pixel lays it on for free.
    Cover TakeLeadingCover();

    // The same quads in the same batches, over textures that have not changed since: the
    // same picture.
    bool SameAs(const UiDrawList& other) const;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }
    bool empty() const { return vertices_.empty(); }

private:
    Vector2 virtualSize_{0, 0};
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
};

// Whatever fills the overlay each frame (the scene's UI root offers itself as this service).
class UiLayer {
public:
    virtual ~UiLayer() = default;
    // Fills `list` for a screen of that many pixels.
    virtual void BuildDrawList(UiDrawList& list, int screenWidth, int screenHeight) = 0;
};

}  // namespace brim
