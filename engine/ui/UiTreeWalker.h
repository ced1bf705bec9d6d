#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiFillContext.h"

namespace brim {

class GameObject;
class UIRoot;
class Widget;

// Visits the active, visible widgets under a UI root in drawing order: a parent before its
// children, siblings by `depth` (then by order of creation), with each one's placement,
// final alpha and clip.
class UiTreeWalker {
public:
    using Visit = std::function<void(Widget&, const UiFillContext&)>;
    UiTreeWalker(const UIRoot& root, Vector2 screenPixels);
    void Walk(const Visit& visit);

private:
    struct Node {
        GameObject* obj;
        Widget* widget;
        int depth;
    };
    struct PixelBox {
        float x0, y0, x1, y1;
    };
    void WalkChildren(GameObject& parent, const UiFillContext& ctx, const Visit& visit);
    void WalkObject(GameObject& obj, Widget* widget, const UiFillContext& parent, const Visit& visit);
    PixelBox PixelBoxOf(const Widget& w, const UiAffine& toUI) const;
    UiDrawList::ClipRect ClipOf(const Widget& w, const UiAffine& toUI) const;

    const UIRoot& root_;
    Vector2 screen_;
    Vector2 virtual_;
    std::vector<std::vector<Node>> scratch_;  // per tree level, reused
    int level_ = 0;
};

}  // namespace brim
