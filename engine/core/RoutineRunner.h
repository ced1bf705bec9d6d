#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace brim {

class Component;

// Owns the scene's suspended routines and resumes them once a frame, after Update.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : time_(time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle Start(Component* owner, std::string name, Routine routine);
    void Stop(std::uint64_t id);
    void StopByName(Component& owner, std::string_view name);
    void StopAll(Component& owner);
    bool IsRunning(std::uint64_t id) const { return byId_.count(id) != 0; }
    bool IsRunning(const Component& owner, std::string_view name) const;
    std::size_t runningCount() const { return byId_.size(); }

    // Resumes every routine whose wait is over; routines that suspended during this frame wait.
    void Advance();

    // Called by the awaiters as a routine suspends.
    void Arm(Routine::promise_type& promise, RoutineWait wait);
    // Starts `child` nested in the routine of `parent` and arms the parent to wait for it.
    // False when the parent should carry on at once (the child ended straight away).
    bool StartNested(Routine::promise_type& parent, Routine child);
    Component* OwnerOf(std::uint64_t id) const;

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        std::string name;
        Routine::Handle handle;
        long suspendedInFrame = -1;
        bool executing = false;
        bool stopRequested = false;
        std::uint64_t nested = 0;  // the child it runs inline, if any
    };
    void Resume(Entry& e);
    void Release(Entry& e);
    // Release, then let routines waiting on it go on in this same frame.
    void Finish(Entry& e);
    void ResumeWaitersOf(std::uint64_t id);
    bool Ready(const Entry& e) const;

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::uint64_t, Entry*> byId_;
    std::uint64_t nextId_ = 1;
};

}  // namespace brim
