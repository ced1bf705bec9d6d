/*
 * Maps each reserved source object's life block to a new one for its copy, and lets static lookups
 * reach the innermost context on this thread. Objects outside the map get a fresh block, or keep
 * their reference as it was.
 */
#include "engine/core/CloneContext.h"

namespace brim {

namespace {
// Only the main thread copies trees; the pointer lives just for one Instantiate call.
thread_local CloneContext* tActive = nullptr;
}  // namespace

// Contexts nest, so they must end in reverse order of creation.
CloneContext::CloneContext() : previous_(tActive) { tActive = this; }
CloneContext::~CloneContext() { tActive = previous_; }

void CloneContext::Reserve(const Object& source) {
    copies_.emplace(source.life().get(), std::make_shared<Life>());
}

std::shared_ptr<Life> CloneContext::LifeForCopyOf(const Object& source) {
    if (tActive) {
        auto it = tActive->copies_.find(source.life().get());
        if (it != tActive->copies_.end()) return it->second;
    }
    return std::make_shared<Life>();
}

const std::shared_ptr<Life>& CloneContext::Remap(const std::shared_ptr<Life>& source) {
    if (tActive && source) {
        auto it = tActive->copies_.find(source.get());
        if (it != tActive->copies_.end()) return it->second;
    }
    return source;
}

}  // namespace brim
