/*
 * Keeps prepared copies in one entry per template and refills them a copy at a time. Keep fills an
 * entry at once; Instantiate takes from it and falls back to copying the template on the spot.
 * Taking a copy leaves the entry's count alone, so the reserve is then short until TopUpLater's
 * timer, or a direct TopUpOne, makes up the difference.
 */
#include "engine/core/CopyReserve.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace brim {

CopyReserve& CopyReserve::operator=(const CopyReserve&) {
    // Prepared copies can't be shared, so the target drops its own and ends up with no kept
    // templates; Keep has to be called again.
    entries_.clear();
    handedOver_ = false;
    return *this;
}

CopyReserve::Entry* CopyReserve::Find(const GameObject& original) {
    for (Entry& e : entries_)
        if (e.original.get() == &original) return &e;
    return nullptr;
}

const CopyReserve::Entry* CopyReserve::Find(const GameObject& original) const {
    for (const Entry& e : entries_)
        if (e.original.get() == &original) return &e;
    return nullptr;
}

void CopyReserve::Keep(Scene& scene, const GameObject& original, std::size_t count) {
    Entry* e = Find(original);
    if (!e) {
        e = &entries_.emplace_back();
        e->original = &original;
    }
    // Lowering the count discards nothing: with 5 ready and a new count of 3, all 5 stay, and
    // top-ups resume only once fewer than 3 are left.
    e->count = count;
    while (e->ready.size() < count) e->ready.push_back(scene.Prepare(original));
}

bool CopyReserve::Keeps(const GameObject& original) const { return Find(original) != nullptr; }

std::size_t CopyReserve::Ready(const GameObject& original) const {
    const Entry* e = Find(original);
    return e ? e->ready.size() : 0;
}

bool CopyReserve::Short() const {
    for (const Entry& e : entries_)
        if (e.original && e.ready.size() < e.count) return true;
    return false;
}

bool CopyReserve::TopUpOne(Scene& scene) {
    for (Entry& e : entries_)
        if (e.original && e.ready.size() < e.count) {
            e.ready.push_back(scene.Prepare(*e.original));
            return true;
        }
    return false;
}

namespace {
constexpr const char* kTopUp = "TopUp";
}

void CopyReserve::TopUpLater(Component& owner, double delay, CopyRunner run) {
    // handedOver_ covers the gap in which the timer has fired but the runner still holds the copy;
    // without it a second chain of top-ups could start beside the first.
    if (Short() && !handedOver_ && !owner.IsInvoking(kTopUp)) ScheduleTopUp(owner, delay, run);
}

void CopyReserve::ScheduleTopUp(Component& owner, double delay, CopyRunner run) {
    // The timer dies with its owner, and the owner holds this reserve.
    owner.Invoke(kTopUp, delay, [this, &owner, delay, run] {
        auto copyOne = [this, &owner, delay, run] {
            handedOver_ = false;
            TopUpOne(owner.scene());
            if (Short()) ScheduleTopUp(owner, delay, run);
        };
        if (!run) return copyOne();
        // Set before the call, because a runner may run the copy at once; set afterwards, the flag
        // would stay true and TopUpLater would never schedule again.
        handedOver_ = true;
        run(owner, copyOne);
    });
}

Scene::PreparedCopy CopyReserve::Take(const GameObject& original) {
    Entry* e = Find(original);
    if (!e || e->ready.empty()) return {};
    Scene::PreparedCopy copy = std::move(e->ready.back());
    e->ready.pop_back();
    return copy;
}

GameObject& CopyReserve::Instantiate(Scene& scene, const GameObject& original, GameObject* parent) {
    if (Scene::PreparedCopy copy = Take(original)) return scene.Instantiate(std::move(copy), parent);
    return scene.Instantiate(original, parent);
}

GameObject& CopyReserve::Instantiate(Scene& scene, const GameObject& original, const Vector3& position,
                                     const Quaternion& rotation, GameObject* parent) {
    if (Scene::PreparedCopy copy = Take(original)) return scene.Instantiate(std::move(copy), position, rotation, parent);
    return scene.Instantiate(original, position, rotation, parent);
}

}  // namespace brim
