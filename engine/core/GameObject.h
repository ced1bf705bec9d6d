#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace brim {

class Component;
class Scene;

// A node of the scene: a name, a tag, a layer, an active switch, a transform and components.
// Owned by its parent (or by the scene for roots); refer to it through Ref<GameObject>.
class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    int layer = 0;
    // Name of the scene (by load name) that created this object.
    std::string sceneName;

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor is active; templates never are.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isTemplate() const { return isTemplate_; }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (T* t = ComponentAs<T>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;

    GameObject(Scene& scene, const GameObject& source);  // a copy for Instantiate
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& c : components_)
            if (T* t = ComponentAs<T>(c.get()); t && c->IsAlive()) out.push_back(t);
        for (const auto& child : children_)
            if (includeInactive || child->activeSelf_) child->CollectInChildren(out, includeInactive);
    }

    Scene* scene_;
    std::string tag_ = "Untagged";
    // Where the scene's list for the tag holds this object.
    std::size_t tagSlot_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;       // root or member of a template tree
    bool pendingDestroy_ = false;
    std::size_t rootIndex_ = 0;     // slot among the scene's roots
    unsigned loadBatch_ = 0;        // the scene load that created it, while that load runs
};

}  // namespace brim
