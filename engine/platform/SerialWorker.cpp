#include "engine/platform/SerialWorker.h"

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

namespace brim {

#ifndef __EMSCRIPTEN__
struct SerialWorker::Thread {
    std::mutex mutex;
    std::condition_variable wake;  // a job was given, or the worker is to stop
    std::condition_variable idle;  // the last job given has run
    std::deque<std::function<void()>> jobs;
    bool running = false;
    bool stop = false;
    std::thread thread;

    Thread() : thread([this] { Loop(); }) {}

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !jobs.empty(); });
            if (jobs.empty()) return;  // stopping, and nothing is left to run
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            lock.unlock();
            job();
            job = nullptr;  // what it captured goes here, not under the lock
            lock.lock();
            running = false;
            if (jobs.empty()) idle.notify_all();
        }
    }
};
#endif

SerialWorker::Form SerialWorker::ForThisPlatform() {
#ifdef __EMSCRIPTEN__
    return Form::Caller;
#else
    return Form::Thread;
#endif
}

SerialWorker::SerialWorker(Form form) {
#ifndef __EMSCRIPTEN__
    if (form == Form::Thread) thread_ = std::make_unique<Thread>();
#else
    (void)form;
#endif
}

SerialWorker::~SerialWorker() {
#ifndef __EMSCRIPTEN__
    if (!thread_) return;
    {
        std::lock_guard lock(thread_->mutex);
        thread_->stop = true;
    }
    thread_->wake.notify_one();
    thread_->thread.join();
#endif
}

void SerialWorker::Post(std::function<void()> job) {
#ifndef __EMSCRIPTEN__
    if (thread_) {
        {
            std::lock_guard lock(thread_->mutex);
            thread_->jobs.push_back(std::move(job));
        }
        thread_->wake.notify_one();
        return;
    }
#endif
    job();
}

void SerialWorker::Wait() {
#ifndef __EMSCRIPTEN__
    if (!thread_) return;
    std::unique_lock lock(thread_->mutex);
    thread_->idle.wait(lock, [this] { return thread_->jobs.empty() && !thread_->running; });
#endif
}

}  // namespace brim
