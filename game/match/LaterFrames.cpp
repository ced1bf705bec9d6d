#include "game/match/LaterFrames.h"

#include "engine/core/Scene.h"

namespace brim {

LaterFrames* LaterFrames::QueueOf(Component& owner, std::function<void()>& job) {
    LaterFrames* queue = owner.scene().Get<LaterFrames>();
    if (!queue) job();
    return queue;
}

void LaterFrames::Run(Component& owner, std::function<void()> job) {
    if (LaterFrames* queue = QueueOf(owner, job))
        queue->jobs_.push_back({Ref<Component>(owner), owner.time().frameCount, std::move(job)});
}

void LaterFrames::RunInQuietFrame(Component& owner, std::function<void()> job) {
    if (LaterFrames* queue = QueueOf(owner, job))
        queue->quiet_.push_back({Ref<Component>(owner), owner.time().frameCount, std::move(job)});
}

void LaterFrames::Awake() {
    if (!scene().Get<LaterFrames>()) scene().Provide<LaterFrames>(this);
}

void LaterFrames::OnDestroy() {
    if (scene().Get<LaterFrames>() == this) scene().Provide<LaterFrames>(nullptr);
}

void LaterFrames::FixedUpdate() {
    const long now = time().frameCount;
    lastStep_ = now;
    if (lastRun_ == now) return;
    // A quiet job that has waited long enough comes first, then the others in turn.
    if (RunFirst(quiet_, now - QuietWait + 1)) return;
    RunFirst(jobs_, now);
}

void LaterFrames::Update() {
    const long now = time().frameCount;
    if (lastStep_ != now && lastRun_ != now) RunFirst(quiet_, now);
}

bool LaterFrames::RunFirst(std::deque<Job>& jobs, long before) {
    while (!jobs.empty() && jobs.front().frame < before) {
        Job job = std::move(jobs.front());
        jobs.pop_front();
        if (!job.owner) continue;
        lastRun_ = time().frameCount;
        job.run();
        return true;
    }
    return false;
}

}  // namespace brim
