#include "engine/platform/BackgroundCall.h"

#include <thread>

namespace brim {

BackgroundWorker& BackgroundWorker::ForThisPlatform() {
#if defined(__EMSCRIPTEN__)
    static DeferredWorker worker;
#else
    static ThreadWorker worker;
#endif
    return worker;
}

void ThreadWorker::Start(std::function<void()> call) { std::thread(std::move(call)).detach(); }

void DeferredWorker::Start(std::function<void()> call) { queued_.push_back(std::move(call)); }

void DeferredWorker::RunDeferred() {
    // A call may queue another; that one waits for the next poll.
    std::vector<std::function<void()>> now;
    now.swap(queued_);
    for (auto& call : now) call();
}

}  // namespace brim
