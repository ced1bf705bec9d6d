#include "engine/platform/SerialWorker.h"

#ifndef __EMSCRIPTEN__
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#endif

namespace brim {

#ifndef __EMSCRIPTEN__
namespace {
void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}
}  // namespace

struct SerialWorker::Thread {
    std::mutex mutex;
    std::condition_variable wake;  // a job was given, or the worker is to stop
    std::condition_variable idle;  // the last job given has run
    std::deque<std::function<void()>> jobs;
    bool running = false;  // one job at a time, whichever thread runs it
    bool stop = false;
    std::uint64_t posted = 0;  // the caller's alone
    std::atomic<std::uint64_t> finished{0};
    std::thread thread;

    Thread() : thread([this] { Loop(); }) {}

    // Runs the next job with `lock` released; false when there is none or one is running.
    bool RunNext(std::unique_lock<std::mutex>& lock) {
        if (running || jobs.empty()) return false;
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        running = true;
        lock.unlock();
        job();
        job = nullptr;  // what it captured goes here, not under the lock
        lock.lock();
        running = false;
        finished.fetch_add(1, std::memory_order_release);
        if (jobs.empty()) idle.notify_all();
        return true;
    }

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || (!jobs.empty() && !running); });
            if (!RunNext(lock) && stop && jobs.empty() && !running) return;
        }
    }
};
#else
struct SerialWorker::Thread {};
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
    Queue(std::move(job));
    Wake();
}

void SerialWorker::Queue(std::function<void()> job) {
#ifndef __EMSCRIPTEN__
    if (thread_) {
        std::lock_guard lock(thread_->mutex);
        thread_->jobs.push_back(std::move(job));
        ++thread_->posted;
        return;
    }
#endif
    job();
}

void SerialWorker::Wake() {
#ifndef __EMSCRIPTEN__
    if (thread_) thread_->wake.notify_one();
#endif
}

void SerialWorker::Wait() {
#ifndef __EMSCRIPTEN__
    if (!thread_) return;
    Thread& t = *thread_;
    std::unique_lock lock(t.mutex);
    // A job the thread has not begun runs here: waking a thread that slept takes longer
    // than many jobs do.
    while (t.RunNext(lock)) {
    }
    if (t.jobs.empty() && !t.running) return;
    // The thread is inside a job; a caller that slept would itself wake late, so it spins
    // for as long as a job of this kind takes, and only then sleeps.
    const std::uint64_t target = t.posted;
    lock.unlock();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
    for (int spins = 0; t.finished.load(std::memory_order_acquire) != target; ++spins) {
        CpuRelax();
        if (spins % 256 == 255 && std::chrono::steady_clock::now() > giveUp) break;
    }
    lock.lock();
    t.idle.wait(lock, [&t] { return t.jobs.empty() && !t.running; });
#endif
}

}  // namespace brim
