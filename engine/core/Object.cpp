/*
 * Ties each object to a Life record that weak references share; copies get theirs through
 * CloneContext, and destruction clears it.
 */
#include "engine/core/Object.h"

#include "engine/core/CloneContext.h"

namespace brim {

Object::Object() : life_(std::make_shared<Life>()) { life_->obj = this; }

Object::Object(const Object& other)
    : name(other.name), life_(CloneContext::LifeForCopyOf(other)) {
    life_->obj = this;
}

Object::~Object() {
    // Leaves the record alone if it is already null or names another object.
    if (life_->obj == this) life_->obj = nullptr;
}

namespace detail {
const std::shared_ptr<Life>& RemapForClone(const std::shared_ptr<Life>& source) {
    return CloneContext::Remap(source);
}
}  // namespace detail

}  // namespace brim
