/*
 * Builds scene nodes and passes changes that concern the whole scene, such as activation, tags and
 * attached components, on to the owning Scene.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace brim {

GameObject::GameObject(Scene& scene, std::string objName) : scene_(&scene), transform_(*this) {
    name = std::move(objName);
}

// Copies only the node's own values; parent, children, components and template state start out as
// for a new object.
GameObject::GameObject(Scene& scene, const GameObject& source)
    : Object(source), layer(source.layer), sceneName(source.sceneName), scene_(&scene),
      tag_(source.tag_), transform_(*this), activeSelf_(source.activeSelf_) {
    transform_.SetLocalPosition(source.transform_.localPosition());
    transform_.SetLocalRotation(source.transform_.localRotation());
    transform_.SetLocalScale(source.transform_.localScale());
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string newTag) {
    if (newTag == tag_) return;
    // Must run while tag_ still holds the old tag; IndexTag follows once the new one is set.
    scene_->UnindexTag(*this);
    tag_ = std::move(newTag);
    scene_->IndexTag(*this);
}

void GameObject::SetActive(bool active) { scene_->SetActive(*this, active); }

void GameObject::Attach(std::unique_ptr<Component> c) { scene_->AttachComponent(*this, std::move(c)); }

}  // namespace brim
