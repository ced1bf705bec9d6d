/*
 * Forwards most component requests to the scene and its timer queue and routine runner, passing
 * this component as the owner so that work can be found and cancelled per component. Nearly
 * everything here goes through gameObject_, which is null until the component is attached, so
 * these calls do not belong in a constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace brim {

// Only the settings travel with a copy; lifecycle state, timers and routines start afresh.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_), hooks_(other.hooks_) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
const Time& Component::time() const { return gameObject_->scene().time(); }

void Component::SetEnabled(bool enabled) { scene().SetEnabled(*this, enabled); }

// The enabled flag alone is not enough: an enabled component on an inactive object gives false.
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::Invoke(std::string name, double delay, std::function<void()> fn) {
    Scene& s = scene();
    // Timers are given an absolute due time: a delay of 2.5 at time 10 is due at 12.5. The period
    // of -1 sets a single call apart from a repeating one.
    s.timers().Schedule(this, std::move(name), s.time().time + delay, -1.0, std::move(fn));
}

void Component::InvokeRepeating(std::string name, double firstDelay, double period, std::function<void()> fn) {
    Scene& s = scene();
    // A negative period is raised to 0, so a repeating timer cannot be passed on with the
    // single-call value.
    s.timers().Schedule(this, std::move(name), s.time().time + firstDelay, period < 0.0 ? 0.0 : period,
                        std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { scene().timers().CancelByName(*this, name); }
void Component::CancelInvoke() { scene().timers().CancelAll(*this); }
bool Component::IsInvoking(std::string_view name) const { return scene().timers().IsPending(*this, name); }
bool Component::IsInvoking() const { return !timerIds_.empty(); }

RoutineHandle Component::StartCoroutine(std::string name, Routine routine) {
    if (!IsAlive() || !gameObject_->activeInHierarchy()) {
        Log::Warning("routine '" + name + "' not started: object '" + gameObject_->name + "' is inactive");
        return {};
    }
    return scene().routines().Start(this, std::move(name), std::move(routine));
}

void Component::StopCoroutine(std::string_view name) { scene().routines().StopByName(*this, name); }
void Component::StopCoroutine(RoutineHandle handle) {
    // A handle may belong to another component's routine; only the owner can stop it this way.
    if (scene().routines().OwnerOf(handle.id) == this) scene().routines().Stop(handle.id);
}
void Component::StopAllCoroutines() { scene().routines().StopAll(*this); }
bool Component::IsRunning(RoutineHandle handle) const { return scene().routines().IsRunning(handle.id); }
bool Component::IsRunning(std::string_view name) const { return scene().routines().IsRunning(*this, name); }

}  // namespace brim
