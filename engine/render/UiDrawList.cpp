#include "engine/render/UiDrawList.h"

#include <algorithm>

namespace brim {

namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void UiDrawList::Clear(Vector2 virtualSize) {
    virtualSize_ = virtualSize;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void UiDrawList::AddQuad(const std::shared_ptr<Texture>& texture, const Vector2 corners[4], Vector2 uv0, Vector2 uv1,
                         const Color& color, const ClipRect& clip) {
    if (color.a <= 0.0f || clip.w == 0 || clip.h == 0) return;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    const Vector2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, r, g, b, a});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);

    if (batches_.empty() || batches_.back().texture != texture.get() || !(batches_.back().clip == clip)) {
        Batch batch;
        batch.texture = texture.get();
        batch.keepAlive = texture;
        batch.clip = clip;
        batch.firstIndex = static_cast<std::uint32_t>(indices_.size() - 6);
        batches_.push_back(std::move(batch));
    }
    batches_.back().indexCount += 6;
}

}  // namespace brim
