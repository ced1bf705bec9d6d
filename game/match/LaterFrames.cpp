/*
 * Spreads jobs over frames through two queues, one for ordinary and one for quiet jobs.
 * FixedUpdate records that the frame had a physics step and runs overdue quiet jobs or the oldest
 * ordinary one; Update serves quiet jobs only in a frame without a step. Both go through RunJob,
 * whose lastRun_ holds them to one job a frame.
 */
#include "game/match/LaterFrames.h"

#include "engine/core/Scene.h"

namespace brim {

// Without a queue the job has already run when this returns null, so callers must not run it
// again.
LaterFrames* LaterFrames::QueueOf(Component& owner, std::function<void()>& job) {
    LaterFrames* queue = owner.scene().Get<LaterFrames>();
    if (!queue) job();
    return queue;
}

void LaterFrames::Run(Component& owner, std::function<void()> job) {
    if (LaterFrames* queue = QueueOf(owner, job)) {
        const long now = owner.time().frameCount;
        queue->jobs_.push_back({Ref<Component>(owner), now, now, std::move(job)});
    }
}

void LaterFrames::RunInQuietFrame(Component& owner, std::function<void()> job, long wait) {
    if (LaterFrames* queue = QueueOf(owner, job)) {
        const long now = owner.time().frameCount;
        // Left in frame 100 with a wait of 6, the job may run in a stepless frame from 101 on, and
        // from 106 on also in a physics step.
        queue->quiet_.push_back({Ref<Component>(owner), now, now + wait, std::move(job)});
    }
}

void LaterFrames::CopyInQuietFrame(Component& owner, std::function<void()> copy) {
    RunInQuietFrame(owner, std::move(copy), CopyWait);
}

void LaterFrames::Awake() {
    if (!scene().Get<LaterFrames>()) scene().Provide<LaterFrames>(this);
}

void LaterFrames::OnDestroy() {
    // Only the registered queue withdraws the service; a second one leaves it in place.
    if (scene().Get<LaterFrames>() == this) scene().Provide<LaterFrames>(nullptr);
}

void LaterFrames::FixedUpdate() {
    const long now = time().frameCount;
    lastStep_ = now;
    if (lastRun_ == now) return;
    // A quiet job at the end of its wait comes first, then the others in turn.
    if (RunQuiet([now](const Job& j) { return j.latest <= now; })) return;
    // Jobs are added in frame order, so once the front one is too new, those behind it are too.
    while (!jobs_.empty() && jobs_.front().frame < now) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        if (RunJob(job)) return;
    }
}

void LaterFrames::Update() {
    const long now = time().frameCount;
    if (lastStep_ != now && lastRun_ != now) RunQuiet([now](const Job& j) { return j.frame < now; });
}

template <class Due>
bool LaterFrames::RunQuiet(Due due) {
    std::erase_if(quiet_, [](const Job& j) { return !j.owner; });
    // Of the quiet jobs due, the one whose wait ends first.
    auto pick = quiet_.end();
    // The strict comparison leaves the earlier queued job first when two waits end in the same
    // frame.
    for (auto it = quiet_.begin(); it != quiet_.end(); ++it)
        if (due(*it) && (pick == quiet_.end() || it->latest < pick->latest)) pick = it;
    if (pick == quiet_.end()) return false;
    Job job = std::move(*pick);
    quiet_.erase(pick);
    return RunJob(job);
}

bool LaterFrames::RunJob(Job& job) {
    // A dropped job leaves lastRun_ alone, so it does not use up the frame's turn.
    if (!job.owner) return false;
    lastRun_ = time().frameCount;
    job.run();
    return true;
}

}  // namespace brim
