/*
 * Keeps each timer's record in a map by id and its due time in a heap, then runs whatever is due
 * at the clock value given to RunDue. Cancelling erases the record and the id in the owner's list
 * but leaves the heap item behind; RunDue drops that item when it surfaces, because its id is gone
 * or its sequence number no longer matches. Callbacks may schedule and cancel timers, their own
 * included, while RunDue is working.
 */
#include "engine/core/TimerQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"

namespace brim {

namespace {
// The scaled clock adds float-rounded frame times, so after t seconds it can sit up to
// about 6e-8 * t below the exact sum; a due time within that margin is due.
double DueSlack(double now) { return 1e-7 * std::max(1.0, std::fabs(now)); }
}  // namespace

std::uint64_t TimerQueue::Schedule(Component* owner, std::string name, double due, double period,
                                   std::function<void()> fn) {
    std::uint64_t id = nextId_++;
    std::uint64_t seq = nextSeq_++;
    timers_.emplace(id, Timer{owner, std::move(name), due, period, std::move(fn), seq});
    if (owner) owner->timerIds_.push_back(id);
    Push({due, seq, id});
    return id;
}

void TimerQueue::Push(const Item& item) {
    heap_.push_back(item);
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

TimerQueue::Item TimerQueue::Pop() {
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    Item item = heap_.back();
    heap_.pop_back();
    return item;
}

void TimerQueue::Forget(std::uint64_t id, Component* owner) {
    timers_.erase(id);
    if (owner) std::erase(owner->timerIds_, id);
}

void TimerQueue::Cancel(std::uint64_t id) {
    auto it = timers_.find(id);
    if (it != timers_.end()) Forget(id, it->second.owner);
}

void TimerQueue::CancelByName(Component& owner, std::string_view name) {
    // A copy, since Forget erases from the owner's own list while this loop runs.
    std::vector<std::uint64_t> ids = owner.timerIds_;
    for (std::uint64_t id : ids) {
        auto it = timers_.find(id);
        if (it != timers_.end() && it->second.name == name) Forget(id, &owner);
    }
}

void TimerQueue::CancelAll(Component& owner) {
    for (std::uint64_t id : owner.timerIds_) timers_.erase(id);
    owner.timerIds_.clear();
}

bool TimerQueue::IsPending(const Component& owner, std::string_view name) const {
    for (std::uint64_t id : owner.timerIds_) {
        auto it = timers_.find(id);
        if (it != timers_.end() && it->second.name == name) return true;
    }
    return false;
}

void TimerQueue::RunDue(double now) {
    // Timers scheduled by callbacks get higher numbers than this and wait in deferred, so one that
    // reschedules itself with no delay cannot keep the loop going forever.
    const std::uint64_t lastSeqOfPass = nextSeq_ - 1;
    std::vector<Item> deferred;
    const double slack = DueSlack(now);
    while (!heap_.empty() && heap_.front().due <= now + slack) {
        Item item = Pop();
        auto it = timers_.find(item.id);
        if (it == timers_.end() || it->second.seq != item.seq) continue;  // cancelled or moved
        if (item.seq > lastSeqOfPass) {
            deferred.push_back(item);
            continue;
        }
        Timer& t = it->second;
        if (t.period < 0.0) {
            // The record goes before the call, so inside the callback IsPending no longer reports
            // this timer.
            auto fn = std::move(t.fn);
            Forget(item.id, t.owner);
            fn();
            continue;
        }
        // Repeating: a positive period keeps its place in this pass so it can catch up;
        // a zero period runs once a pass.
        t.due += t.period;
        if (t.period <= 0.0) t.seq = nextSeq_++;
        Item next{t.due, t.seq, item.id};
        // Moved out so that a callback cancelling its own timer does not destroy the function
        // while it runs; the lookup afterwards tells whether to put it back. With period 1, due 1
        // and now 3.5, it runs for 1, 2 and 3, then waits for 4.
        auto fn = std::move(t.fn);
        fn();
        auto again = timers_.find(item.id);
        if (again == timers_.end()) continue;
        again->second.fn = std::move(fn);
        if (next.seq > lastSeqOfPass) deferred.push_back(next);
        else Push(next);
    }
    for (const Item& item : deferred) Push(item);
}

}  // namespace brim
