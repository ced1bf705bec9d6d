#include "engine/core/RoutineRunner.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace brim {

namespace {
// Same margin as the timers: the scaled clock can lag the exact sum by ~6e-8 * t.
double DueSlack(double now) { return 1e-7 * std::max(1.0, std::fabs(now)); }
}  // namespace

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends on its own; the game carries on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Warning(std::string("routine ended by an error: ") + e.what());
    } catch (...) {
        Log::Warning("routine ended by an unknown error");
    }
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    h.promise().runner->Arm(h.promise(), std::move(wait));
}

bool NestedAwaiter::await_suspend(Routine::Handle h) {
    return h.promise().runner->StartNested(h.promise(), std::move(child));
}
}  // namespace detail

detail::WaitAwaiter WaitForSeconds(double seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::ScaledTime;
    w.until = seconds;
    return {std::move(w)};
}

detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealTime;
    w.until = seconds;
    return {std::move(w)};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Condition;
    w.condition = std::move(condition);
    return {std::move(w)};
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

detail::WaitAwaiter operator co_await(RoutineHandle other) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Routine;
    w.routine = other.id;
    return {std::move(w)};
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineHandle RoutineRunner::Start(Component* owner, std::string name, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.id = nextId_++;
    e.owner = owner;
    e.name = std::move(name);
    e.handle = h;
    h.promise().runner = this;
    h.promise().id = e.id;
    entries_.push_back(std::move(entry));
    byId_[e.id] = &e;
    if (owner) ++owner->routineCount_;
    Resume(e);
    return {e.id};
}

void RoutineRunner::Arm(Routine::promise_type& promise, RoutineWait wait) {
    if (wait.kind == RoutineWait::Kind::ScaledTime) wait.until += time_.time;
    if (wait.kind == RoutineWait::Kind::RealTime) wait.until += time_.unscaledTime;
    promise.wait = std::move(wait);
    auto it = byId_.find(promise.id);
    if (it != byId_.end()) it->second->suspendedInFrame = time_.frameCount;
}

bool RoutineRunner::StartNested(Routine::promise_type& parent, Routine child) {
    auto it = byId_.find(parent.id);
    if (it == byId_.end()) return false;
    Entry& p = *it->second;  // entries never move, and p is executing so it cannot be released
    RoutineHandle started = Start(p.owner, {}, std::move(child));
    if (IsRunning(started.id)) p.nested = started.id;
    // Stopped while the child ran (the child switched the object off, say): suspend so
    // the stop lands instead of running on past the await.
    if (p.stopRequested) return true;
    if (!IsRunning(started.id)) return false;  // ended at once: carry on without waiting
    RoutineWait w;
    w.kind = RoutineWait::Kind::Routine;
    w.routine = started.id;
    Arm(parent, std::move(w));
    return true;
}

Component* RoutineRunner::OwnerOf(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second->owner;
}

void RoutineRunner::Resume(Entry& e) {
    e.executing = true;
    e.handle.resume();
    e.executing = false;
    if (e.handle.done() || e.stopRequested) Finish(e);
}

void RoutineRunner::Release(Entry& e) {
    if (!e.handle) return;
    const bool finished = e.handle.done();
    const std::uint64_t nested = e.nested;
    byId_.erase(e.id);
    if (e.owner) --e.owner->routineCount_;
    Routine::Handle h = e.handle;
    e.handle = {};
    h.destroy();
    // A nested routine is part of its parent's code: stopping the parent stops it too.
    if (!finished && nested) Stop(nested);
}

void RoutineRunner::Finish(Entry& e) {
    const std::uint64_t id = e.id;
    Release(e);
    ResumeWaitersOf(id);
}

void RoutineRunner::ResumeWaitersOf(std::uint64_t id) {
    // By index: resumed routines may start others. Entries are only erased by Advance.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& w = *entries_[i];
        if (!w.handle || w.executing || w.stopRequested) continue;
        const RoutineWait& wait = w.handle.promise().wait;
        if (wait.kind == RoutineWait::Kind::Routine && wait.routine == id) Resume(w);
    }
}

void RoutineRunner::Stop(std::uint64_t id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    Entry& e = *it->second;
    // A routine cannot be torn down while its own code is on the stack.
    if (e.executing) e.stopRequested = true;
    else Release(e);
}

void RoutineRunner::StopByName(Component& owner, std::string_view name) {
    if (owner.routineCount_ == 0) return;
    // By index: a frame torn down here may start another routine.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.handle && e.owner == &owner && e.name == name) Stop(e.id);
    }
}

void RoutineRunner::StopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.handle && e.owner == &owner) Stop(e.id);
    }
}

bool RoutineRunner::IsRunning(const Component& owner, std::string_view name) const {
    if (owner.routineCount_ == 0) return false;
    for (const auto& e : entries_)
        if (e->handle && !e->stopRequested && e->owner == &owner && e->name == name) return true;
    return false;
}

bool RoutineRunner::Ready(const Entry& e) const {
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::Frame: return e.suspendedInFrame < time_.frameCount;
        case RoutineWait::Kind::ScaledTime:
            return e.suspendedInFrame < time_.frameCount && time_.time + DueSlack(time_.time) >= w.until;
        case RoutineWait::Kind::RealTime:
            return e.suspendedInFrame < time_.frameCount && time_.unscaledTime + DueSlack(time_.unscaledTime) >= w.until;
        case RoutineWait::Kind::Condition:
            return e.suspendedInFrame < time_.frameCount && w.condition();
        case RoutineWait::Kind::Routine: return !IsRunning(w.routine);
    }
    return true;
}

void RoutineRunner::Advance() {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (!e.handle || e.executing || e.stopRequested) continue;
        if (e.suspendedInFrame >= time_.frameCount &&
            e.handle.promise().wait.kind != RoutineWait::Kind::Routine)
            continue;
        // A wait condition may stop this very routine; it must not be freed under it.
        e.executing = true;
        const bool ready = Ready(e);
        e.executing = false;
        if (e.stopRequested) Finish(e);
        else if (ready) Resume(e);
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->handle; });
}

}  // namespace brim
