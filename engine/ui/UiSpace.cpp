/*
 * Works out where an object of the UI tree sits, in the root's units. ParentToUI and ObjectToUI
 * call each other up the parent chain, multiplying in one local transform and one panel shift per
 * level. The climb ends at the UI root, whose own transform is left out, or at an object with no
 * parent.
 */
#include "engine/ui/UiSpace.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"

namespace brim {

UiAffine UiSpace::Local(const GameObject& obj) {
    const Transform& t = obj.transform();
    const Vector3& p = t.localPosition();
    const Vector3& s = t.localScale();
    const Quaternion& q = t.localRotation();
    // Only a turn about z matters on the overlay; skip the Euler conversion for the common unrotated case.
    const float degrees = (q.x == 0 && q.y == 0 && q.z == 0) ? 0.0f : t.localEulerAngles().z;
    return UiAffine::TRS({p.x, p.y}, degrees, {s.x, s.y});
}

UiAffine UiSpace::ContentShift(const GameObject& parent) {
    UiAffine m;
    if (const Panel* panel = parent.GetComponent<Panel>(); panel && panel->enabled()) {
        // A clipOffset of (0, 100) moves the content 100 units down.
        m.tx = -panel->clipOffset.x;
        m.ty = -panel->clipOffset.y;
    }
    return m;
}

UiAffine UiSpace::ParentToUI(const GameObject& obj) {
    const GameObject* parent = obj.parent();
    if (!parent || parent->GetComponent<UIRoot>()) return {};
    // The shift is on the right, so it is applied first, in the parent's own units, and is scaled
    // and rotated with it.
    return ObjectToUI(*parent) * ContentShift(*parent);
}

UiAffine UiSpace::ObjectToUI(const GameObject& obj) {
    if (obj.GetComponent<UIRoot>()) return {};
    return ParentToUI(obj) * Local(obj);
}

UIRoot* UiSpace::RootOf(const GameObject& obj) { return obj.GetComponentInParent<UIRoot>(); }

}  // namespace brim
