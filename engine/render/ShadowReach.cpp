#include "engine/render/ShadowReach.h"

namespace brim {

void ShadowReach::Begin(const Quaternion& toLight, const Bounds& map, float margin) {
    toLight_ = Matrix4::Rotation(toLight);
    map_ = map;
    margin_ = margin;
    casters_.clear();
}

void ShadowReach::Clear() {
    map_ = Bounds{};
    casters_.clear();
}

void ShadowReach::AddCaster(const Bounds& world) {
    if (world.empty()) return;
    Bounds b = world.Transformed(toLight_);
    b.min.x -= margin_;
    b.min.y -= margin_;
    b.max.x += margin_;
    b.max.y += margin_;
    casters_.push_back(b);
}

bool ShadowReach::Reaches(const Bounds& world) const {
    if (world.empty() || map_.empty() || casters_.empty()) return false;
    const Bounds r = world.Transformed(toLight_);
    auto apart = [](float aMin, float aMax, float bMin, float bMax) { return aMax < bMin || bMax < aMin; };
    if (apart(r.min.x, r.max.x, map_.min.x, map_.max.x) || apart(r.min.y, r.max.y, map_.min.y, map_.max.y) ||
        apart(r.min.z, r.max.z, map_.min.z, map_.max.z))
        return false;
    for (const Bounds& c : casters_) {
        // Its shadow goes on from its nearest face to the light: the surface must reach past that.
        if (r.max.z < c.min.z) continue;
        if (apart(r.min.x, r.max.x, c.min.x, c.max.x) || apart(r.min.y, r.max.y, c.min.y, c.max.y)) continue;
        return true;
    }
    return false;
}

}  // namespace brim
