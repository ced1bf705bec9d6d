#include "game/match/LaterFrames.h"

#include "engine/core/Scene.h"

namespace brim {

void LaterFrames::Run(Component& owner, std::function<void()> job) {
    LaterFrames* queue = owner.scene().Get<LaterFrames>();
    if (!queue) {
        job();
        return;
    }
    queue->jobs_.push_back({Ref<Component>(owner), owner.time().frameCount, std::move(job)});
}

void LaterFrames::Awake() {
    if (!scene().Get<LaterFrames>()) scene().Provide<LaterFrames>(this);
}

void LaterFrames::OnDestroy() {
    if (scene().Get<LaterFrames>() == this) scene().Provide<LaterFrames>(nullptr);
}

void LaterFrames::FixedUpdate() {
    const long now = time().frameCount;
    if (lastRun_ == now) return;
    while (!jobs_.empty() && jobs_.front().frame < now) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        if (!job.owner) continue;
        lastRun_ = now;
        job.run();
        return;
    }
}

}  // namespace brim
