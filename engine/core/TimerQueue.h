#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brim {

class Component;

// Named timers on one clock, ordered by due time and then by scheduling order.
class TimerQueue {
public:
    TimerQueue() = default;
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // `period` < 0 runs once. `owner` may be null for scene-owned timers.
    std::uint64_t Schedule(Component* owner, std::string name, double due, double period,
                           std::function<void()> fn);
    void Cancel(std::uint64_t id);
    void CancelByName(Component& owner, std::string_view name);
    void CancelAll(Component& owner);
    bool IsPending(const Component& owner, std::string_view name) const;

    // Runs every timer due at `now`. A repeating timer with a positive period catches up;
    // timers scheduled by a callback with no delay wait for the next call.
    void RunDue(double now);
    std::size_t pendingCount() const { return timers_.size(); }

private:
    struct Timer {
        Component* owner;
        std::string name;
        double due;
        double period;
        std::function<void()> fn;
        std::uint64_t seq;
    };
    struct Item {
        double due;
        std::uint64_t seq;
        std::uint64_t id;
    };
    static bool Later(const Item& a, const Item& b) { return a.due > b.due || (a.due == b.due && a.seq > b.seq); }
    void Push(const Item& item);
    Item Pop();
    void Forget(std::uint64_t id, Component* owner);

    std::vector<Item> heap_;
    std::unordered_map<std::uint64_t, Timer> timers_;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextSeq_ = 1;
};

}  // namespace brim
