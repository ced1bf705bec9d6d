/*
 * Reaches the hit's body and transform through its collider; only the body lookup accepts null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace brim {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform& RaycastHit::transform() const { return collider->transform(); }

}  // namespace brim
