#pragma once
#include "engine/ui/UiGeometry.h"

namespace brim {

class GameObject;
class UIRoot;

// Where objects of the UI tree sit in the root's UI units: each transform's local x, y, scale
// and z rotation stack up to the UI root; a Panel's clipOffset shifts what lies under it.
class UiSpace {
public:
    // The object's own placement in its parent's units.
    static UiAffine Local(const GameObject& obj);
    // The object's local units -> UI units (identity for the root's own object).
    static UiAffine ObjectToUI(const GameObject& obj);
    // The units the object's localPosition is given in -> UI units.
    static UiAffine ParentToUI(const GameObject& obj);
    // How a parent's content is moved: by -clipOffset under a Panel, else not at all.
    static UiAffine ContentShift(const GameObject& parent);
    // The UI root on the object or above it, or null.
    static UIRoot* RootOf(const GameObject& obj);
};

}  // namespace brim
