/*
 * Stores only the pose relative to the parent and works out world values by walking up the parents
 * on each call, so no cached pose goes stale when an ancestor moves. World setters convert into
 * the parent's frame, store the local value and call Touch. Touch stamps this transform alone;
 * changeStamp takes the highest stamp up the chain, which is how a child's reader notices a moved
 * parent. The hierarchy itself is held by the GameObjects, and SetParent goes through the scene.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace brim {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform& Transform::GetChild(int index) const { return owner_->children().at(static_cast<std::size_t>(index))->transform(); }

// For "a/b" each child named a is searched in turn, so a first a without a b does not hide a
// second one that has it. A trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (const auto& child : owner_->children()) {
        if (child->name != head) continue;
        if (rest.empty()) return &child->transform();
        if (Transform* t = child->transform().Find(rest)) return t;
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

void Transform::Touch() { stamp_ = owner_->scene().NextTransformStamp(); }

std::uint64_t Transform::changeStamp() const {
    std::uint64_t s = stamp_;
    for (const GameObject* p = owner_->parent(); p; p = p->parent()) s = std::max(s, p->transform().stamp_);
    return s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    owner_->scene().Reparent(*owner_, newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

// Multiplies scales axis by axis and ignores the rotations between them, so under a turned,
// unevenly scaled parent the result is only approximate.
Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& world) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(const Quaternion& world) {
    Transform* p = parent();
    localRotation_ = (p ? Quaternion::Inverse(p->rotation()) * world : world).normalized();
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotation, then offset; InverseTransformPoint undoes them in reverse. With offset
    // 1, scale 2 and no rotation, x = 1 becomes 3 and comes back as (3 - 1) / 2 = 1.
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    Transform* parentT = parent();
    return parentT ? parentT->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Transform* parentT = parent();
    Vector3 inParent = parentT ? parentT->InverseTransformPoint(world) : world;
    Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero cannot be inverted; it gives 0 instead of infinity or NaN.
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // TransformDirection only rotates, so the object's scale does not stretch a Self delta.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - position();
    // Closer than a millionth of a unit to the target there is no usable direction, so the
    // rotation stays as it was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace brim
