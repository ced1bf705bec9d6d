#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace brim {

class Object;

// Shared by an object and every Ref to it; `obj` turns null when the object is destroyed.
struct Life {
    Object* obj = nullptr;
};

// Base of everything that lives in a scene and can be referred to weakly.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    bool IsAlive() const { return life_->obj != nullptr; }
    const std::shared_ptr<Life>& life() const { return life_; }

protected:
    // The scene calls this when the object is really destroyed; from then on every Ref reads null.
    void MarkDead() { life_->obj = nullptr; }
    friend class Scene;

private:
    std::shared_ptr<Life> life_;
};

namespace detail {
// While a tree is being copied, references into the source tree are redirected to the copy.
const std::shared_ptr<Life>& RemapForClone(const std::shared_ptr<Life>& source);
}

// A weak reference: reads null once its target has been destroyed, never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->life() : nullptr) {}
    Ref(T& p) : life_(p.life()) {}
    Ref(const Ref& o) : life_(detail::RemapForClone(o.life_)) {}
    Ref(Ref&& o) noexcept = default;
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : life_(detail::RemapForClone(o.life())) {}

    Ref& operator=(const Ref& o) {
        life_ = detail::RemapForClone(o.life_);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept = default;
    Ref& operator=(T* p) {
        life_ = p ? p->life() : nullptr;
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        life_.reset();
        return *this;
    }

    T* get() const { return life_ && life_->obj ? static_cast<T*>(life_->obj) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<Life>& life() const { return life_; }

private:
    std::shared_ptr<Life> life_;
};

}  // namespace brim
