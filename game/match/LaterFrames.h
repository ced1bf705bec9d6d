#pragma once
#include <cstddef>
#include <deque>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brim {

// Work a busy frame leaves to the frames after it: what a death sets off that a player
// cannot tell from its moment at a frame's distance (the burst and the fire on the wreck,
// the feed line, the dropped pickup, the reward's hand-over to the store). One job runs per
// frame, oldest first, from the frame after the one that left it, so two deaths in one
// frame spread over as many frames as they leave jobs. A job whose owner is gone by then is
// dropped. The scene's queue serves as its service; in a scene without one a job runs at once.
//
// Jobs run in the first physics step of a frame, where the deaths themselves happen and
// early enough that a store commit a job hands over runs beside the rest of the frame.
class LaterFrames : public Behaviour<LaterFrames> {
public:
    LaterFrames() = default;
    // A copy serves as nothing and holds none of the jobs.
    LaterFrames(const LaterFrames& other) : Behaviour<LaterFrames>(other) {}
    LaterFrames& operator=(const LaterFrames&) = delete;

    // `job` in a later frame of `owner`'s scene, unless `owner` is gone by then.
    static void Run(Component& owner, std::function<void()> job);

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    std::size_t Pending() const { return jobs_.size(); }

private:
    struct Job {
        Ref<Component> owner;
        long frame = 0;
        std::function<void()> run;
    };
    std::deque<Job> jobs_;
    long lastRun_ = -1;
};

}  // namespace brim
