#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class btDispatcher;

namespace brim {

class Collider;
class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderRec;
}

// Trigger enter/exit from the pairs touching after each step, compared with the pairs whose
// enter has been delivered. Every enter is matched by exactly one exit.
class TriggerTracker {
public:
    explicit TriggerTracker(PhysicsWorld& world) : world_(world) {}

    // After a step: the collider pairs with a trigger among them that overlap now.
    void Collect(btDispatcher& dispatcher);
    void Deliver();
    // A collider leaves the world: exits, to the other sides, for everything it was inside or held.
    void Forget(const detail::ColliderRec& rec);
    bool Touching(std::uint32_t a, std::uint32_t b) const;

private:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;
    static Pair Key(std::uint32_t a, std::uint32_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }
    bool Entered(const Pair& p) const;
    bool Erase(const Pair& p);
    void Send(const Pair& p, bool enter, std::uint32_t silent = 0);
    static void SendTo(Collider& self, Rigidbody* body, Collider& other, bool enter);

    PhysicsWorld& world_;
    std::vector<Pair> touching_;
    // Sorted. A flat list: a wreck's colliders each look through all of it as they leave.
    std::vector<Pair> entered_;
    std::vector<Pair> exits_, enters_, gone_;
};

}  // namespace brim
