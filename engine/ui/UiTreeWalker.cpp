/*
 * Walks the UI tree depth first and calls the visitor with each shown widget's placement, alpha
 * and clip. Walk starts the context at the root, WalkChildren orders one set of siblings, and
 * WalkObject derives an object's context from its parent's before going down again. Contexts are
 * passed by value down the tree, so one branch cannot affect another. The shared state is scratch_
 * and level_, which must rise and fall in step with the recursion.
 */
#include "engine/ui/UiTreeWalker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiSpace.h"
#include "engine/ui/Widget.h"

namespace brim {

namespace {
// A template because PixelBox is private to the walker and can't be named here. Boxes that merely
// touch the clip's edge count as outside.
template <class Box>
bool Outside(const Box& b, const UiDrawList::ClipRect& clip) {
    if (!clip.enabled()) return false;
    return b.x1 <= static_cast<float>(clip.x) || b.x0 >= static_cast<float>(clip.x + clip.w) ||
           b.y1 <= static_cast<float>(clip.y) || b.y0 >= static_cast<float>(clip.y + clip.h);
}

// A clip that is not enabled sets no limit, so the other one wins. Without overlap the size is
// held at 0: x 0..100 and 150..250 give w = max(0, 100 - 150) = 0.
UiDrawList::ClipRect Intersect(const UiDrawList::ClipRect& a, const UiDrawList::ClipRect& b) {
    if (!a.enabled()) return b;
    if (!b.enabled()) return a;
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

UiTreeWalker::UiTreeWalker(const UIRoot& root, Vector2 screenPixels)
    : root_(root), screen_(screenPixels), virtual_(root.VirtualSizeFor(screenPixels)) {}

void UiTreeWalker::Walk(const Visit& visit) {
    GameObject& top = root_.gameObject();
    if (!top.activeInHierarchy()) return;
    level_ = 0;
    UiFillContext ctx;
    // A 1080 pixel screen showing 720 units gives 1.5.
    ctx.pixelsPerUnit = virtual_.y > 0 ? screen_.y / virtual_.y : 1.0f;
    WalkChildren(top, ctx, visit);
}

void UiTreeWalker::WalkChildren(GameObject& parent, const UiFillContext& ctx, const Visit& visit) {
    if (parent.children().empty()) return;
    if (static_cast<int>(scratch_.size()) <= level_) scratch_.resize(static_cast<std::size_t>(level_) + 1);
    std::vector<Node>& nodes = scratch_[static_cast<std::size_t>(level_)];
    nodes.clear();
    for (const auto& child : parent.children()) {
        if (!child->activeInHierarchy()) continue;
        Widget* w = child->GetComponent<Widget>();
        // A disabled widget is treated as absent: it isn't visited and sorts at depth 0, but its
        // children are still walked.
        if (w && !w->enabled()) w = nullptr;
        nodes.push_back({child.get(), w, w ? w->depth : 0});
    }
    // The sort must be stable, so that siblings of equal depth keep their order in children().
    std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) { return a.depth < b.depth; });
    const std::size_t level = static_cast<std::size_t>(level_), count = nodes.size();
    ++level_;
    // Deeper levels may grow scratch_ and move this level's list: index it afresh each time.
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, since a reference would dangle if the recursion resized scratch_.
        const Node n = scratch_[level][i];
        WalkObject(*n.obj, n.widget, ctx, visit);
    }
    --level_;
}

void UiTreeWalker::WalkObject(GameObject& obj, Widget* widget, const UiFillContext& parent, const Visit& visit) {
    // Unlike a disabled widget, an invisible one takes its whole subtree with it.
    if (widget && !widget->visible) return;
    UiFillContext ctx = parent;
    ctx.toUI = parent.toUI * UiSpace::Local(obj);
    if (widget) {
        ctx.alpha = parent.alpha * widget->color.a;
        // Skips just this widget; children may reach beyond its rect and are tested on their own.
        if (!Outside(PixelBoxOf(*widget, ctx.toUI), ctx.clip)) visit(*widget, ctx);
    }
    UiFillContext inner = ctx;
    if (const Panel* panel = ComponentAs<Panel>(widget)) {
        // The new clip goes to the children; the panel itself was visited under its parent's clip.
        if (panel->clipping) inner.clip = Intersect(ctx.clip, ClipOf(*panel, ctx.toUI));
        inner.toUI = ctx.toUI * UiSpace::ContentShift(obj);
    }
    if (inner.clip.w == 0 || inner.clip.h == 0) return;  // clipped away entirely
    WalkChildren(obj, inner, visit);
}

// The upright box around the four corners, so a rotated widget gets a box larger than itself.
UiTreeWalker::PixelBox UiTreeWalker::PixelBoxOf(const Widget& w, const UiAffine& toUI) const {
    Vector2 corners[4];
    toUI.Corners(w.LocalRect(), corners);
    PixelBox b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vector2& c : corners) {
        const Vector2 p = root_.UIToScreenFor(c, screen_);
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

UiDrawList::ClipRect UiTreeWalker::ClipOf(const Widget& w, const UiAffine& toUI) const {
    const PixelBox b = PixelBoxOf(w, toUI);
    // Rounds outward to keep partly covered pixels: 10.4..20.2 becomes x 10, w 11.
    const int x0 = static_cast<int>(std::floor(b.x0)), y0 = static_cast<int>(std::floor(b.y0));
    const int x1 = static_cast<int>(std::ceil(b.x1)), y1 = static_cast<int>(std::ceil(b.y1));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace brim
