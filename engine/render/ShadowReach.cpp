#include "engine/render/ShadowReach.h"

#include <algorithm>
#include <cmath>

namespace brim {

void ShadowReach::Begin(const Quaternion& toLight, const Bounds& map, float margin) {
    toLight_ = Matrix4::Rotation(toLight);
    fromLight_ = Matrix4::Rotation(Quaternion::Inverse(toLight));
    map_ = map;
    margin_ = margin;
    casters_.clear();
    view_.clear();
}

void ShadowReach::Clear() {
    map_ = Bounds{};
    casters_.clear();
}

void ShadowReach::SetView(const std::vector<Vector3>& world) {
    std::vector<std::array<float, 2>> pts;
    pts.reserve(world.size());
    for (const Vector3& w : world) {
        const Vector3 l = toLight_.MultiplyPoint3x4(w);
        pts.push_back({l.x, l.y});
    }
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    view_.clear();
    if (pts.size() < 3) {
        view_ = pts;
        return;
    }
    // Andrew's monotone chain.
    auto turn = [](const std::array<float, 2>& o, const std::array<float, 2>& a, const std::array<float, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    std::vector<std::array<float, 2>> h(2 * pts.size());
    std::size_t k = 0;
    for (const auto& p : pts) {
        while (k >= 2 && turn(h[k - 2], h[k - 1], p) <= 0) --k;
        h[k++] = p;
    }
    for (std::size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    h.resize(k - 1);
    view_ = std::move(h);
}

bool ShadowReach::CanReachView(const Bounds& local, const Matrix4& model) const {
    if (local.empty()) return false;
    if (view_.size() < 3) return true;
    Bounds b = local.Transformed(toLight_ * model);
    b.min.x -= margin_;
    b.min.y -= margin_;
    b.max.x += margin_;
    b.max.y += margin_;
    // Apart if some edge of the hull has the whole outline beyond it. (Testing the outline's
    // own axes as well would drop a few more; without them the answer errs on drawing.)
    for (std::size_t e = 0; e < view_.size(); ++e) {
        const auto& a = view_[e];
        const auto& c = view_[(e + 1) % view_.size()];
        const float nx = c[1] - a[1], ny = a[0] - c[0];  // outward
        const float px = nx < 0 ? b.max.x : b.min.x, py = ny < 0 ? b.max.y : b.min.y;  // the corner deepest inside
        if ((px - a[0]) * nx + (py - a[1]) * ny > 0) return false;
    }
    return true;
}

void ShadowReach::AddCaster(const Bounds& world) {
    if (!world.empty()) AddLightBox(world.Transformed(toLight_));
}

void ShadowReach::AddCaster(const Bounds& local, const Matrix4& model) {
    if (!local.empty()) AddLightBox(local.Transformed(toLight_ * model));
}

void ShadowReach::AddLightBox(Bounds b) {
    b.min.x -= margin_;
    b.min.y -= margin_;
    b.max.x += margin_;
    b.max.y += margin_;
    casters_.push_back(b);
}

namespace {
constexpr float kSlice = 4.0f;  // metres
bool Apart(float aMin, float aMax, float bMin, float bMax) { return aMax < bMin || bMax < aMin; }
// Its shadow goes on from its nearest face to the light: the surface must reach past that.
bool Behind(const Bounds& r, const Bounds& c) {
    return r.max.z >= c.min.z && !Apart(r.min.x, r.max.x, c.min.x, c.max.x) && !Apart(r.min.y, r.max.y, c.min.y, c.max.y);
}
}  // namespace

bool ShadowReach::InMap(const Bounds& r) const {
    return !map_.empty() && !Apart(r.min.x, r.max.x, map_.min.x, map_.max.x) &&
           !Apart(r.min.y, r.max.y, map_.min.y, map_.max.y) && !Apart(r.min.z, r.max.z, map_.min.z, map_.max.z);
}

bool ShadowReach::Reaches(const Bounds& world) const {
    if (world.empty() || casters_.empty()) return false;
    const Bounds r = world.Transformed(toLight_);
    if (!InMap(r)) return false;
    for (const Bounds& c : casters_)
        if (Behind(r, c)) return true;
    return false;
}

void ShadowReach::Regions(const Bounds& world, const std::array<Vector3, 3>* planes, std::size_t planeCount,
                          std::vector<Bounds>& out) const {
    out.clear();
    if (world.empty() || casters_.empty()) return;
    const Bounds r = world.Transformed(toLight_);
    if (!InMap(r)) return;
    // At a height y the light's x and y of a world point (x, y, z) are affine in x and z:
    // solve for the world x, z under each corner of a caster's outline.
    const Matrix4& m = toLight_;
    const float a = m.at(0, 0), b = m.at(0, 2), c = m.at(1, 0), d = m.at(1, 2);
    const float det = a * d - b * c;
    const Vector3 along = fromLight_.MultiplyVector({0, 0, 1});
    auto keep = [&](const Bounds& foot) {
        // Heights only narrow the box: points on flat ground come out a rounding off its height.
        Bounds in;
        in.min = {std::max(foot.min.x, world.min.x), std::clamp(foot.min.y, world.min.y, world.max.y),
                  std::max(foot.min.z, world.min.z)};
        in.max = {std::min(foot.max.x, world.max.x), std::clamp(foot.max.y, world.min.y, world.max.y),
                  std::min(foot.max.z, world.max.z)};
        if (in.min.x <= in.max.x && in.min.z <= in.max.z) out.push_back(in);
    };
    // Where the light through (lx, ly) of the light's space meets a plane.
    auto onPlane = [&](const std::array<Vector3, 3>& tri, float lx, float ly, Bounds& foot) {
        const Vector3 n = Vector3::Cross(tri[1] - tri[0], tri[2] - tri[0]);
        const float facing = Vector3::Dot(n, along);
        if (std::fabs(facing) < 1e-4f * n.magnitude()) return false;
        const Vector3 o = fromLight_.MultiplyPoint3x4({lx, ly, 0});
        foot.Encapsulate(o + along * (Vector3::Dot(n, tri[0] - o) / facing));
        return true;
    };
    for (const Bounds& cb : casters_) {
        if (!Behind(r, cb)) continue;
        // Light along the ground: the outline's footprint is unbounded, keep the whole box.
        if (std::fabs(det) < 1e-3f) {
            out.push_back(world);
            continue;
        }
        // A long outline seen slantwise has a box far bigger than itself: cut it in pieces of
        // about kSlice across, each with its own box.
        const int nx = std::clamp(static_cast<int>(std::ceil((cb.max.x - cb.min.x) / kSlice)), 1, 8);
        const int ny = std::clamp(static_cast<int>(std::ceil((cb.max.y - cb.min.y) / kSlice)), 1, 8);
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                const float x0 = cb.min.x + (cb.max.x - cb.min.x) * static_cast<float>(i) / static_cast<float>(nx);
                const float x1 = cb.min.x + (cb.max.x - cb.min.x) * static_cast<float>(i + 1) / static_cast<float>(nx);
                const float y0 = cb.min.y + (cb.max.y - cb.min.y) * static_cast<float>(j) / static_cast<float>(ny);
                const float y1 = cb.min.y + (cb.max.y - cb.min.y) * static_cast<float>(j + 1) / static_cast<float>(ny);
                bool exact = planeCount > 0;
                for (std::size_t k = 0; exact && k < planeCount; ++k) {
                    Bounds foot;
                    for (float lx : {x0, x1})
                        for (float ly : {y0, y1}) exact = exact && onPlane(planes[k], lx, ly, foot);
                    if (exact) keep(foot);
                }
                if (exact) continue;
                Bounds foot;
                for (float y : {world.min.y, world.max.y})
                    for (float lx : {x0, x1})
                        for (float ly : {y0, y1}) {
                            const float u = lx - m.at(0, 1) * y, v = ly - m.at(1, 1) * y;
                            foot.Encapsulate({(d * u - b * v) / det, y, (a * v - c * u) / det});
                        }
                keep(foot);
            }
    }
}

}  // namespace brim
