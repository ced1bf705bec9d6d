#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace brim {

class Collider;
class GameObject;
class Scene;
class Transform;
struct Time;

// Game logic attached to a GameObject. The scene calls the hooks at fixed points:
// Awake when the object is first active (after the whole scene is built, during a scene
// load), OnEnable/OnDisable as it becomes active-and-enabled or stops being so, Start
// before its first FixedUpdate/Update, then every physics step, frame and after frame,
// OnDestroy when it goes. Derive through Behaviour<T> so Instantiate can copy it.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Timers by name on the scaled clock. They keep running while the object is inactive
    // or the component disabled, and end with the component.
    void Invoke(std::string name, double delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, double firstDelay, double period, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Resumable routines. They end with the object's deactivation or destruction; a routine
    // cannot start while the object is inactive (the handle is then empty).
    RoutineHandle StartCoroutine(std::string name, Routine routine);
    RoutineHandle StartCoroutine(Routine routine) { return StartCoroutine({}, std::move(routine)); }
    void StopCoroutine(std::string_view name);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    bool IsRunning(RoutineHandle handle) const;
    bool IsRunning(std::string_view name) const;

    virtual std::unique_ptr<Component> Clone() const = 0;

    // One address per class made through Keyed<T> (Behaviour<T> is one): GetComponent
    // tests a class by it instead of a dynamic_cast, which walks type names.
    using TypeKey = const void*;
    virtual bool HasTypeKey(TypeKey /*key*/) const { return false; }

    enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
    static constexpr std::uint8_t kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    // Classes that leave a hook alone are kept off that hook's list: thousands of
    // props with only a distance timer then cost nothing per frame.
    void SetFrameHooks(std::uint8_t hooks) { hooks_ = hooks; }

private:
    friend class Scene;
    friend class GameObject;
    friend class TimerQueue;
    friend class RoutineRunner;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;        // OnEnable delivered and not yet OnDisable
    bool queuedForStart_ = false;
    // Which per-frame hooks the class overrides, and where it sits in the scene's lists.
    std::uint8_t hooks_ = kAllFrameHooks;
    std::ptrdiff_t frameSlots_[3] = {-1, -1, -1};
    std::vector<std::uint64_t> timerIds_;
    int routineCount_ = 0;
};

// Gives a class its own key for GetComponent. Behaviour<T> does it for every component; a
// base class made without Behaviour<> (Widget, Collider) derives from Keyed<T> itself.
template <class Derived, class Base = Component>
class Keyed : public Base {
public:
    using KeyedClass = Derived;
    static Component::TypeKey ClassKey() {
        static const char key = 0;
        return &key;
    }
    bool HasTypeKey(Component::TypeKey key) const override { return key == ClassKey() || Base::HasTypeKey(key); }
};

// Gives a component the copy Instantiate needs: `class Bullet : public Behaviour<Bullet>`.
template <class Derived, class Base = Component>
class Behaviour : public Keyed<Derived, Base> {
public:
    Behaviour() {
        // A hook that is not overridden anywhere names Component's own member.
        std::uint8_t hooks = 0;
        if (!std::is_same_v<decltype(&Derived::FixedUpdate), void (Component::*)()>) hooks |= Component::kFixedUpdateHook;
        if (!std::is_same_v<decltype(&Derived::Update), void (Component::*)()>) hooks |= Component::kUpdateHook;
        if (!std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>) hooks |= Component::kLateUpdateHook;
        this->SetFrameHooks(hooks);
    }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// True when T answers HasTypeKey for itself: a class deriving from a keyed one without
// Behaviour<> inherits the parent's key and must be found by dynamic_cast instead.
template <class T>
concept KeyedComponent = requires { typename T::KeyedClass; } && std::is_same_v<typename T::KeyedClass, T>;

// dynamic_cast<T*>(c), by key where T has one.
template <class T, class C>
auto ComponentAs(C* c) {
    using Out = std::conditional_t<std::is_const_v<C>, const T*, T*>;
    if constexpr (KeyedComponent<T>)
        return c && c->HasTypeKey(T::ClassKey()) ? static_cast<Out>(c) : nullptr;
    else
        return dynamic_cast<Out>(c);
}

}  // namespace brim
