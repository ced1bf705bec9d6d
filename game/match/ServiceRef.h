#pragma once
#include <concepts>
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brim {

// A weak reference to a component through one of the small interfaces it implements
// (MatchServices.h). Reads null once the component is gone, so a call site simply
// skips an absent subsystem. Only the component is kept; the interface is found again
// on each read, which keeps the reference right when Instantiate copies its holder.
template <class I>
class ServiceRef {
public:
    ServiceRef() = default;
    ServiceRef(std::nullptr_t) {}
    template <class C>
        requires std::derived_from<C, Component> && std::derived_from<C, I>
    ServiceRef(C* component) : owner_(static_cast<Component*>(component)) {}
    template <class C>
        requires std::derived_from<C, Component> && std::derived_from<C, I>
    ServiceRef(C& component) : owner_(static_cast<Component*>(&component)) {}

    I* get() const { return dynamic_cast<I*>(owner_.get()); }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Ref<Component> owner_;
};

}  // namespace brim
