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
// Jobs run in the first physics step of a frame, where the deaths themselves happen. A
// quiet job (about a frame's work: a store commit handed over, a copy made ahead) waits
// instead for a frame without a physics step, the lightest a match has; at 60 frames a
// second against the 50 steps of the physics one frame in six is such a frame. Where none
// comes in time (a slower frame rate, other quiet jobs first) it takes a frame's turn at the
// latest frame it was given.
class LaterFrames : public Behaviour<LaterFrames> {
public:
    LaterFrames() = default;
    // A copy serves as nothing and holds none of the jobs.
    LaterFrames(const LaterFrames& other) : Behaviour<LaterFrames>(other) {}
    LaterFrames& operator=(const LaterFrames&) = delete;

    // How many frames after the one that left it a quiet job runs at the latest: one the
    // player waits for, and a copy made ahead, which nobody waits for.
    static constexpr long QuietWait = 6;
    static constexpr long CopyWait = 30;

    // `job` in a later frame of `owner`'s scene, unless `owner` is gone by then.
    static void Run(Component& owner, std::function<void()> job);
    // The same for a quiet job (above).
    static void RunInQuietFrame(Component& owner, std::function<void()> job, long wait = QuietWait);
    // A copy made ahead (CopyReserve::TopUpLater's runner) as a quiet job.
    static void CopyInQuietFrame(Component& owner, std::function<void()> copy);

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    std::size_t Pending() const { return jobs_.size() + quiet_.size(); }

private:
    struct Job {
        Ref<Component> owner;
        long frame = 0;   // left in this frame
        long latest = 0;  // a quiet job's last frame to wait for
        std::function<void()> run;
    };
    static LaterFrames* QueueOf(Component& owner, std::function<void()>& job);
    // Runs, of the quiet jobs that `due` accepts, the one whose wait ends first; false when
    // none is due.
    template <class Due>
    bool RunQuiet(Due due);
    // False when the job's owner is gone.
    bool RunJob(Job& job);

    std::deque<Job> jobs_, quiet_;
    long lastRun_ = -1;   // the last frame that ran a job
    long lastStep_ = -1;  // the last frame with a physics step
};

}  // namespace brim
