/*
 * Turns Bullet's contact manifolds into trigger enter and exit events. Collect lists the id pairs
 * touching now, Deliver compares them with entered_, the pairs already announced, and Forget ends
 * the pairs of one collider. entered_ is changed before each event goes out, so a handler that
 * calls back in finds it current. Forget has to run while the collider is still in the world's
 * table, because Send looks up both ids there and drops the event if one is gone.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace brim {

namespace {
// Maps one side of a contact to its collider record. A collider proxy points at its record
// directly; a body's solids are picked by child index, so they must keep the order of the
// compound's children. Null makes Collect pass over the contact.
const detail::ColliderRec* RecOf(const btCollisionObject* obj, int childIndex) {
    if (!obj->getUserPointer()) return nullptr;
    if (obj->getUserIndex() == detail::kColliderProxy) return static_cast<const detail::ColliderRec*>(obj->getUserPointer());
    const auto* body = static_cast<const detail::BodyRec*>(obj->getUserPointer());
    // A body of one shape has no compound, so its contacts carry no child index.
    if (body->solids.size() == 1) return body->solids.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) return nullptr;
    return body->solids[static_cast<std::size_t>(childIndex)];
}

bool IsTrigger(const btCollisionObject* obj) {
    return obj->getUserIndex() == detail::kColliderProxy &&
           static_cast<const detail::ColliderRec*>(obj->getUserPointer())->trigger;
}
}  // namespace

void TriggerTracker::Collect(btDispatcher& dispatcher) {
    touching_.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!IsTrigger(a) && !IsTrigger(b)) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet also keeps points that are still slightly apart; a gap of 0.01 is no touch,
            // while TriggerOverlap's distance of 0 is.
            if (pt.getDistance() > 0.0f) continue;
            const detail::ColliderRec* ra = RecOf(a, pt.m_index0);
            const detail::ColliderRec* rb = RecOf(b, pt.m_index1);
            if (ra && rb && ra != rb) touching_.push_back(Key(ra->id, rb->id));
        }
    }
    // Deliver's set differences need sorted input. A pair adds one entry per contact point, so
    // four contacts shrink to one entry here.
    std::sort(touching_.begin(), touching_.end());
    touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
}

// Answers from the announced pairs, not from the latest Collect, so a new overlap counts only once
// Deliver has reached it.
bool TriggerTracker::Touching(std::uint32_t a, std::uint32_t b) const { return Entered(Key(a, b)); }

bool TriggerTracker::Entered(const Pair& p) const { return std::binary_search(entered_.begin(), entered_.end(), p); }

// False means the pair had already ended, which keeps callers from sending a second exit.
bool TriggerTracker::Erase(const Pair& p) {
    auto at = std::lower_bound(entered_.begin(), entered_.end(), p);
    if (at == entered_.end() || *at != p) return false;
    entered_.erase(at);
    return true;
}

void TriggerTracker::Deliver() {
    // The lists are kept between calls; a call from inside a handler finds them taken and
    // starts empty ones.
    std::vector<Pair> exits = std::move(exits_), enters = std::move(enters_);
    exits.clear();
    enters.clear();
    // Both lists are worked out before any handler runs. With (1,2) and (1,3) entered and (1,3)
    // and (2,3) touching, (1,2) exits and (2,3) enters.
    std::set_difference(entered_.begin(), entered_.end(), touching_.begin(), touching_.end(), std::back_inserter(exits));
    std::set_difference(touching_.begin(), touching_.end(), entered_.begin(), entered_.end(), std::back_inserter(enters));
    // Handlers may switch colliders off or on; every event re-checks before it goes out.
    for (const Pair& p : exits)
        if (Erase(p)) Send(p, false);
    for (const Pair& p : enters) {
        // Searched afresh for each pair, since the handlers before it may have changed entered_ or
        // removed a collider.
        auto at = std::lower_bound(entered_.begin(), entered_.end(), p);
        if ((at != entered_.end() && *at == p) || !world_.colliders_.contains(p.first) ||
            !world_.colliders_.contains(p.second))
            continue;
        // Inserting at the lower bound keeps the list sorted, and Send needs the pair present to
        // tell the second side.
        entered_.insert(at, p);
        Send(p, true);
    }
    exits_ = std::move(exits);
    enters_ = std::move(enters);
}

void TriggerTracker::Forget(const detail::ColliderRec& rec) {
    // Pairs are gathered first because Erase and the handlers change entered_, which must not
    // happen while it is being walked.
    std::vector<Pair> gone = std::move(gone_);
    gone.clear();
    for (const Pair& p : entered_)
        if (p.first == rec.id || p.second == rec.id) gone.push_back(p);
    // Only the side that stays hears it: the leaving one may be on its way out of the scene.
    for (const Pair& p : gone)
        if (Erase(p)) Send(p, false, rec.id);
    gone_ = std::move(gone);
}

void TriggerTracker::Send(const Pair& p, bool enter, std::uint32_t silent) {
    auto ia = world_.colliders_.find(p.first);
    auto ib = world_.colliders_.find(p.second);
    if (ia == world_.colliders_.end() || ib == world_.colliders_.end()) return;
    Ref<Collider> a(ia->second->collider), b(ib->second->collider);
    Ref<Rigidbody> bodyA(ia->second->owner ? ia->second->owner->rb : nullptr);
    Ref<Rigidbody> bodyB(ib->second->owner ? ib->second->owner->rb : nullptr);
    if (p.first != silent) SendTo(*a, bodyA.get(), *b, enter);
    // The first side's handlers may have ended the pair or removed a collider.
    if (!a || !b) return;
    // Only an enter is checked: an exit's pair has already been erased by the time it is sent.
    if (enter && !Entered(p)) return;
    if (p.second != silent) SendTo(*b, bodyB.get(), *a, enter);
}

void TriggerTracker::SendTo(Collider& self, Rigidbody* body, Collider& other, bool enter) {
    // Both the collider's own object and, like a compound, the object of its body hear it.
    Ref<GameObject> targets[2] = {Ref<GameObject>(&self.gameObject())};
    // A body on the collider's own object adds no second target, or its components would hear the
    // event twice.
    if (body && &body->gameObject() != &self.gameObject()) targets[1] = &body->gameObject();
    Ref<Collider> otherRef(&other);
    for (auto& target : targets) {
        if (!target) continue;
        // A copy, because a handler may add or remove components; each listener is checked again
        // just before its call.
        std::vector<Ref<Component>> listeners;
        listeners.reserve(target->components().size());
        for (const auto& c : target->components()) listeners.emplace_back(c.get());
        for (auto& c : listeners) {
            if (!c || !c->isActiveAndEnabled() || !otherRef) continue;
            if (enter) c->OnTriggerEnter(*otherRef);
            else c->OnTriggerExit(*otherRef);
        }
    }
}

}  // namespace brim
