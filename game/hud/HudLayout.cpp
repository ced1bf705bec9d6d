#include "game/hud/HudLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiSpace.h"
#include "game/hud/HpUI.h"
#include "game/match/GameManager.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarUIs.h"

namespace brim {

namespace {

UiRect Box(Vector2 centre, Vector2 size) {
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f, centre.y + size.y * 0.5f};
}

UiRect Grow(const UiRect& r, float by) { return {r.xMin - by, r.yMin - by, r.xMax + by, r.yMax + by}; }

Vector2 Centre(const UiRect& r) { return {(r.xMin + r.xMax) * 0.5f, (r.yMin + r.yMax) * 0.5f}; }

// Distance along the ray from the origin with direction d to where it enters r; infinity if
// it misses or starts inside.
float Entry(const UiRect& r, Vector2 d) {
    float tMin = 0.0f, tMax = std::numeric_limits<float>::infinity();
    const float lo[2] = {r.xMin, r.yMin}, hi[2] = {r.xMax, r.yMax}, dir[2] = {d.x, d.y};
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(dir[i]) < 1e-6f) {
            if (0.0f < lo[i] || 0.0f > hi[i]) return std::numeric_limits<float>::infinity();
            continue;
        }
        float t0 = lo[i] / dir[i], t1 = hi[i] / dir[i];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
    }
    return tMin > 0.0f && tMin <= tMax ? tMin : std::numeric_limits<float>::infinity();
}

}  // namespace

std::vector<UiRect> HudZones::Controls() const { return {coins, survivors, pause, turbo}; }

std::vector<UiRect> HudZones::Reserved() const { return {coins, survivors, pause, turbo, feed}; }

HudZones HudLayout::ZonesFor(Vector2 v) {
    HudZones z;
    const float m = Margin, left = -v.x * 0.5f, right = v.x * 0.5f, top = v.y * 0.5f, bottom = -v.y * 0.5f;

    // The top bar: coins on the left, survivors in the middle, the pause control on the right.
    z.pause = {right - m - PauseSide, top - m - PauseSide, right - m, top - m};
    z.survivors = Box({0, top - m - 40}, {240, 80});
    z.coins = {left + m, top - m - 64, left + m + 210, top - m};
    const float barBottom = top - m - PauseSide;

    z.turbo = Box({right - 110, bottom + 110}, {TurboSide, TurboSide});

    // The tips hang under the bar in the middle, above the car at the screen's centre.
    z.tipsWidth = std::min(680.0f, v.x - 2 * m);
    const float tipsTop = barBottom - 8;
    z.banner = {0, tipsTop - 28};
    z.warning = {0, tipsTop - 84};
    z.getItem = {0, tipsTop - 136};
    z.reloading = {0, tipsTop - 182};
    z.tips = {-z.tipsWidth * 0.5f, tipsTop - 200, z.tipsWidth * 0.5f, tipsTop};

    // The feed: beside the turbo control unless the screen is tall, then above it, where a
    // full-width line has room below the car.
    z.feedLines = 4;
    const float feedHeight = FeedLineHeight * static_cast<float>(z.feedLines);
    if (v.y <= v.x * 1.2f) {
        z.feedLeftAligned = true;
        z.feed = {left + m, bottom + m, z.turbo.xMin - m, bottom + m + feedHeight};
        z.feedOrigin = {left + m + 8, bottom + m + FeedLineHeight * 0.5f};
    } else {
        z.feed = {left + m, z.turbo.yMax + m, right - m, z.turbo.yMax + m + feedHeight};
        z.feedOrigin = {0, z.feed.yMin + FeedLineHeight * 0.5f};
    }
    z.markerBounds = {left + 4, bottom + 4, right - 4, top - 4};
    return z;
}

namespace {

// A point on the rectangle's outline by its distance `s` along it, counter-clockwise from
// the bottom-left corner.
Vector2 AlongBorder(const UiRect& b, float s) {
    const float w = b.width(), h = b.height(), perimeter = 2 * (w + h);
    // Markers ask about a few spots a frame each, mostly already on the outline.
    if (s < 0 || s >= perimeter) {
        s = std::fmod(s, perimeter);
        if (s < 0) s += perimeter;
    }
    if (s < w) return {b.xMin + s, b.yMin};
    if ((s -= w) < h) return {b.xMax, b.yMin + s};
    if ((s -= h) < w) return {b.xMax - s, b.yMax};
    return {b.xMin, b.yMax - (s - w)};
}

// How many more spots `step` apart along the border from distance `s`, in direction `way`,
// surely keep the point `q` (a spot, or its icon moving with it) inside `r`: a step short of
// both the zone's far side and the end of the border side, so rounding cannot matter.
int StepsStillInside(const UiRect& b, float s, float way, const UiRect& r, Vector2 q, float step) {
    const float w = b.width(), h = b.height(), perimeter = 2 * (w + h);
    if (s < 0 || s >= perimeter) {
        s = std::fmod(s, perimeter);
        if (s < 0) s += perimeter;
    }
    // The side s lies on: how far along it, its length, and the axis a growing s moves on.
    float along = s, length = w;
    bool onX = true, growing = true;
    if (s >= w && s < w + h) {
        along = s - w, length = h, onX = false;
    } else if (s >= w + h && s < 2 * w + h) {
        along = s - w - h, growing = false;
    } else if (s >= 2 * w + h) {
        along = s - 2 * w - h, length = h, onX = false, growing = false;
    }
    const float toEnd = way > 0 ? length - along : along;
    const bool up = (way > 0) == growing;
    const float c = onX ? q.x : q.y;
    const float room = up ? (onX ? r.xMax : r.yMax) - c : c - (onX ? r.xMin : r.yMin);
    const int n = static_cast<int>(std::floor(std::min(room, toEnd) / step)) - 1;
    return std::max(n, 0);
}

float BorderDistance(const UiRect& b, Vector2 p) {
    const float w = b.width(), h = b.height();
    if (std::fabs(p.y - b.yMin) < 1e-3f) return p.x - b.xMin;
    if (std::fabs(p.x - b.xMax) < 1e-3f) return w + (p.y - b.yMin);
    if (std::fabs(p.y - b.yMax) < 1e-3f) return w + h + (b.xMax - p.x);
    return 2 * w + h + (b.yMax - p.y);
}

}  // namespace

Vector2 HudLayout::MarkerPoint(const HudZones& z, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 d{-std::sin(a), std::cos(a)};  // 0 is up, 90 left
    const UiRect& b = z.markerBounds;
    float t = std::numeric_limits<float>::infinity();
    if (d.x > 1e-6f) t = std::min(t, b.xMax / d.x);
    if (d.x < -1e-6f) t = std::min(t, b.xMin / d.x);
    if (d.y > 1e-6f) t = std::min(t, b.yMax / d.y);
    if (d.y < -1e-6f) t = std::min(t, b.yMin / d.y);
    const Vector2 edge = d * t;

    // The marker's icon hangs inward from its spot, away from what it points at.
    const Vector2 icon = d * -MarkerIconOffset;
    const float at = BorderDistance(b, edge);
    const int steps = static_cast<int>(MarkerMaxSlide / MarkerSlideStep);
    // Its own spot on the border if clear of `keepOut`, else the nearest clear one beside it
    // along the border, unless that is far off.
    const auto onBorder = [&](std::vector<UiRect> zones) -> std::optional<Vector2> {
        for (UiRect& r : zones) r = Grow(r, MarkerClearance);
        // The zone a marker at p would lie in, and which of its points (spot or icon) does;
        // spots tried one after another are mostly blocked by the same zone, so that one
        // goes first.
        std::size_t last = 0;
        const auto blocker = [&](Vector2 p, Vector2& inside) -> const UiRect* {
            for (std::size_t n = 0; n < zones.size(); ++n) {
                const std::size_t k = (last + n) % zones.size();
                for (const Vector2 q : {p, p + icon})
                    if (zones[k].Contains(q)) {
                        last = k;
                        inside = q;
                        return &zones[k];
                    }
            }
            return nullptr;
        };
        Vector2 inside;
        if (!blocker(edge, inside)) return edge;
        // Each way is searched alone, jumping the spots that surely stay in the zone the last
        // one was in; the nearer free spot wins, the forward one on a tie.
        const auto firstFree = [&](float way) {
            for (int j = 1; j <= steps;) {
                const float s = at + way * (MarkerSlideStep * static_cast<float>(j));
                const UiRect* r = blocker(AlongBorder(b, s), inside);
                if (!r) return j;
                j += 1 + StepsStillInside(b, s, way, *r, inside, MarkerSlideStep);
            }
            return steps + 1;
        };
        const int forward = firstFree(1.0f), back = firstFree(-1.0f);
        if (forward <= steps && forward <= back)
            return AlongBorder(b, at + MarkerSlideStep * static_cast<float>(forward));
        if (back <= steps) return AlongBorder(b, at - MarkerSlideStep * static_cast<float>(back));
        return std::nullopt;
    };
    if (const auto p = onBorder(z.Reserved())) return *p;
    // The feed runs along most of an edge: a marker resting above it would stand in the
    // middle of the screen, on the player's car, so it goes on the border over the lines.
    if (const auto p = onBorder(z.Controls())) return *p;
    // Against the inner side of a control too long to pass, on the way from the centre.
    float rest = t;
    for (const UiRect& r : z.Controls()) rest = std::min(rest, Entry(Grow(r, MarkerClearance), d));
    return d * rest;
}

void HudLayout::Put(GameObject* obj, Vector2 ui) const {
    if (!obj) return;
    // The layout owns these positions; an anchor would move them back each frame.
    if (auto* anchor = obj->GetComponent<UIAnchor>()) anchor->SetEnabled(false);
    const Vector2 local = UiSpace::ParentToUI(*obj).Inverse().Apply(ui);
    const Vector3 p = obj->transform().localPosition();
    obj->transform().SetLocalPosition({local.x, local.y, p.z});
}

Vector2 HudLayout::TipClearOf(Vector2 slot, Vector2 half, const UiRect& hearts, float screenHalfWidth) {
    constexpr float gap = 12.0f;
    const UiRect tip = Box(slot, half * 2.0f);
    if (tip.Intersect(hearts).empty()) return slot;
    // The side with more room, which is also the shorter step from the column's middle.
    const float right = hearts.xMax + gap + half.x, left = hearts.xMin - gap - half.x;
    const float x = std::fabs(right) <= std::fabs(left) ? right : left;
    return std::fabs(x) + half.x <= screenHalfWidth ? Vector2{x, slot.y} : slot;
}

std::optional<UiRect> HudLayout::PlayerHearts(const UIRoot& root) const {
    const GameObject* player = scene().FindWithTag("Player");
    const Car* car = player ? player->GetComponent<Car>() : nullptr;
    const HpUI* block = car && car->carUIs ? car->carUIs->hpUI.get() : nullptr;
    const Camera* cam = Camera::Main(scene());
    if (!block || !cam || !block->gameObject().activeInHierarchy()) return std::nullopt;
    const Vector2 screen = root.ScreenSize();
    std::optional<UiRect> out;
    for (const auto& heart : block->hearts) {
        if (!heart) continue;
        const Vector3 p = cam->WorldToScreenPoint(heart->transform().position());
        if (p.z <= 0) continue;
        const Vector2 u = root.ScreenToUIFor({p.x, p.y}, screen);
        if (!out) out = UiRect{u.x, u.y, u.x, u.y};
        out = UiRect{std::min(out->xMin, u.x), std::min(out->yMin, u.y), std::max(out->xMax, u.x),
                     std::max(out->yMax, u.y)};
    }
    // From the hearts' centres to their edges.
    if (out) out = Grow(*out, 12.0f);
    return out;
}

void HudLayout::PutTip(GameObject* tip, Vector2 slot, const std::optional<UiRect>& hearts,
                       float screenHalfWidth) const {
    if (!tip) return;
    if (hearts) {
        float width = 0;
        for (const Label* label : tip->GetComponentsInChildren<Label>(false))
            width = std::max(width, label->TextSize().x * label->transform().localScale().x);
        if (width > 0) slot = TipClearOf(slot, {width * 0.5f, 22.0f}, *hearts, screenHalfWidth);
    }
    Put(tip, slot);
}

void HudLayout::LateUpdate() { Apply(); }

void HudLayout::Apply() {
    const UIRoot* root = UiSpace::RootOf(gameObject());
    if (!root) return;
    const HudZones z = ZonesFor(root->VirtualSize());
    // Room left of the count for the coin icon even while the counter pops.
    Put(coins.get(), {z.coins.xMin + 136, Centre(z.coins).y});
    Put(survivors.get(), Centre(z.survivors));
    Put(pause.get(), Centre(z.pause));
    Put(turbo.get(), Centre(z.turbo));
    Put(tips.get(), {0, 0});
    Put(banner.get(), z.banner);
    Put(warning.get(), z.warning);
    const std::optional<UiRect> hearts = PlayerHearts(*root);
    const float halfWidth = root->VirtualSize().x * 0.5f - Margin;
    PutTip(getItem.get(), z.getItem, hearts, halfWidth);
    PutTip(reloading.get(), z.reloading, hearts, halfWidth);
    // A long banner text shrinks to the column rather than running off a narrow screen.
    if (GameObject* b = banner.get())
        for (Label* label : b->GetComponentsInChildren<Label>(true)) {
            const float w = label->TextSize().x;
            const float s = w > z.tipsWidth - 24 ? (z.tipsWidth - 24) / w : 1.0f;
            label->transform().SetLocalScale({s, s, 1});
        }
    LayOutFeed(z);
}

void HudLayout::LayOutFeed(const HudZones& z) const {
    GameObject* f = feed.get();
    if (!f) return;
    Put(f, z.feedOrigin);
    const bool running = GameManager::gameState == GameState::Start || GameManager::gameState == GameState::Pause;
    const float width = z.feed.width() - 16;
    // Newest last: count from the end so the newest lines are the ones kept, stacked upward
    // again each frame so that lines moving up as others go stay inside the zone.
    const auto& lines = f->children();
    int shown = 0;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        GameObject& line = **it;
        auto* label = line.GetComponent<Label>();
        if (!label || !line.activeSelf()) continue;
        label->visible = running && shown < z.feedLines;
        line.transform().SetLocalPosition({0, FeedLineHeight * static_cast<float>(shown), 0});
        ++shown;
        label->pivot = z.feedLeftAligned ? Pivot::Left : Pivot::Center;
        label->alignment = z.feedLeftAligned ? TextAlign::Left : TextAlign::Center;
        const float w = label->TextSize().x;
        const float s = w > width ? width / w : 1.0f;
        line.transform().SetLocalScale({s, s, 1});
    }
}

}  // namespace brim
