#pragma once
#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"

namespace brim {

// Active while Scene::Instantiate copies a tree. Every object of the source tree gets its
// copy's life block up front, so references between members of the tree (a car's turret,
// its core) point at the copies however the members are ordered.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void Reserve(const Object& source);

    static std::shared_ptr<Life> LifeForCopyOf(const Object& source);
    static const std::shared_ptr<Life>& Remap(const std::shared_ptr<Life>& source);

private:
    std::unordered_map<const Life*, std::shared_ptr<Life>> copies_;
    CloneContext* previous_;
};

}  // namespace brim
