#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace brim {

// One entry of a tile's creation list: what to copy, where to put it and how big.
struct TemplateInstantiaInfo {
    Vector3 localPosition;
    Vector3 localEulerAngle;  // degrees
    Vector3 localSize = Vector3::one();
    // `template` is a keyword here, hence the underscore.
    Ref<GameObject> template_;
    Ref<GameObject> parent;  // inside the tile
};

}  // namespace brim
