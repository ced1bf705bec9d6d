/*
 * Collects one frame's overlay as vertices, indices and batches, compares two such lists, and
 * folds the full-screen quads at the front into one colour. Clear starts a list, and AddQuad then
 * appends four vertices and six indices per quad, strides the rest of the code relies on.
 * TakeLeadingCover changes the batches alone: the vertices and indices of the quads it takes stay
 * in their vectors, so the batches tell what is left to draw.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Texture.h"

namespace brim {

namespace {
// Adding a half before the cast rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void UiDrawList::Clear(Vector2 virtualSize) {
    virtualSize_ = virtualSize;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void UiDrawList::AddQuad(const std::shared_ptr<Texture>& texture, const Vector2 corners[4], Vector2 uv0, Vector2 uv1,
                         const Color& color, const ClipRect& clip, bool solid) {
    // A width or height of 0 clips everything away, while the default of -1 means no clip and
    // passes.
    if (color.a <= 0.0f || clip.w == 0 || clip.h == 0) return;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    const Vector2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, r, g, b, a});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);

    // Only the last batch may grow; joining an earlier one would change the drawing order.
    const bool joins = !batches_.empty() && batches_.back().clip == clip && batches_.back().solid == solid &&
                       (solid || batches_.back().texture == texture.get());
    if (!joins) {
        Batch batch;
        batch.texture = texture.get();
        batch.keepAlive = texture;
        batch.clip = clip;
        batch.solid = solid;
        batch.firstIndex = static_cast<std::uint32_t>(indices_.size() - 6);
        batches_.push_back(std::move(batch));
    }
    batches_.back().indexCount += 6;
    // Read again for each quad, as the texture may change while the list fills: a new glyph alters
    // its atlas page.
    batches_.back().version = texture ? texture->version() : 0;
}

bool UiDrawList::SameAs(const UiDrawList& o) const {
    if (!(virtualSize_ == o.virtualSize_) || vertices_.size() != o.vertices_.size() || indices_ != o.indices_ ||
        batches_.size() != o.batches_.size())
        return false;
    // The vertex is four floats and four bytes, no padding: bytes alike are the same picture.
    if (!vertices_.empty() && std::memcmp(vertices_.data(), o.vertices_.data(), vertices_.size() * sizeof(Vertex)) != 0)
        return false;
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const Batch& a = batches_[i];
        const Batch& b = o.batches_[i];
        // Textures compare by address; keepAlive holds each one, so no new texture can take over
        // that address meanwhile.
        if (a.texture != b.texture || a.version != b.version || !(a.clip == b.clip) || a.firstIndex != b.firstIndex ||
            a.indexCount != b.indexCount || a.solid != b.solid)
            return false;
    }
    return true;
}

namespace {
// Whether the convex quad (corners in order, either winding) holds the point.
bool QuadHolds(const UiDrawList::Vertex* q, Vector2 p) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const UiDrawList::Vertex& a = q[i];
        const UiDrawList::Vertex& b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge counts as held, so a quad exactly as large as the screen covers it.
        if (cross == 0.0f) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}
}  // namespace

UiDrawList::Cover UiDrawList::TakeLeadingCover() {
    Cover cover;
    const Vector2 h = virtualSize_ * 0.5f;
    const Vector2 screen[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    while (!batches_.empty() && batches_.front().solid && !batches_.front().clip.enabled()) {
        Batch& first = batches_.front();
        const Vertex* q = &vertices_[indices_[first.firstIndex]];
        bool covers = true;
        for (const Vector2& corner : screen) covers = covers && QuadHolds(q, corner);
        if (!covers) break;
        // Blending it over: picture * (1 - a) + colour * a, alpha towards 1 alike.
        const float a = static_cast<float>(q->a) / 255.0f;
        const float r = static_cast<float>(q->r) / 255.0f, g = static_cast<float>(q->g) / 255.0f,
                    b = static_cast<float>(q->b) / 255.0f;
        // White at alpha 0.5 and then black at 0.5 take r, g and b to 0.5 and then 0.25, alpha to
        // 0.5 and then 0.75, and keep to 0.5 and then 0.25.
        cover.add = {cover.add.r * (1 - a) + r * a, cover.add.g * (1 - a) + g * a, cover.add.b * (1 - a) + b * a,
                     cover.add.a * (1 - a) + a};
        cover.keep *= 1 - a;
        // Stepping past the quad instead of erasing its indices keeps the firstIndex of later
        // batches right.
        first.firstIndex += 6;
        first.indexCount -= 6;
        if (first.indexCount == 0) batches_.erase(batches_.begin());
    }
    return cover;
}

}  // namespace brim
