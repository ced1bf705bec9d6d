#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace brim {

class Component;
class GameObject;

// Copies of templates made ahead of need, so that the frame which needs a copy only brings
// it into the scene (Scene::Prepare): no copying in that frame. Each kept template has a
// number of copies to hold ready; one out of them is copied on the spot, as before.
// Copying the owner of a reserve copies none of it.
class CopyReserve {
public:
    CopyReserve() = default;
    CopyReserve(const CopyReserve&) {}
    CopyReserve& operator=(const CopyReserve&);
    CopyReserve(CopyReserve&&) noexcept = default;
    CopyReserve& operator=(CopyReserve&&) noexcept = default;

    // From now on holds `count` copies of `original` ready; the missing ones are made now.
    void Keep(Scene& scene, const GameObject& original, std::size_t count);
    bool Keeps(const GameObject& original) const;
    std::size_t Ready(const GameObject& original) const;
    // True while some kept template has fewer copies ready than it should.
    bool Short() const;
    // Makes one missing copy, of the first template that is short; false when none is.
    bool TopUpOne(Scene& scene);
    // Takes a due copy and runs it in a frame of its choosing (the game's frame queue).
    using CopyRunner = void (*)(Component& owner, std::function<void()> copy);
    // While short, one missing copy `delay` seconds from now and one more each `delay` after,
    // on `owner`'s timer: a taken copy comes back in a frame of its own, never several at once.
    // With `run` each due copy is handed to it instead of made on the timer's frame.
    void TopUpLater(Component& owner, double delay, CopyRunner run = nullptr);

    // What scene.Instantiate(original, parent) or (original, position, rotation, parent)
    // makes: from a ready copy when one is held, else copied now.
    GameObject& Instantiate(Scene& scene, const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(Scene& scene, const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, GameObject* parent = nullptr);

private:
    struct Entry {
        Ref<const GameObject> original;
        std::size_t count = 0;
        std::vector<Scene::PreparedCopy> ready;
    };
    Entry* Find(const GameObject& original);
    const Entry* Find(const GameObject& original) const;
    // A ready copy of `original`, or an empty one when none is held.
    Scene::PreparedCopy Take(const GameObject& original);
    void ScheduleTopUp(Component& owner, double delay, CopyRunner run);

    std::vector<Entry> entries_;
    bool handedOver_ = false;  // a due copy waits with the runner
};

}  // namespace brim
