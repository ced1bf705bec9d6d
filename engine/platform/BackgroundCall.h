#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brim {

// Runs one blocking call away from the main thread. The desktop form gives the call a
// thread of its own; the browser has no threads, so its form runs the call later on
// the main thread, the first time the result is asked for. Either way Start returns at
// once and the main thread polls for the result.
class BackgroundWorker {
public:
    virtual ~BackgroundWorker() = default;
    // `call` runs exactly once. The worker keeps what it needs alive until it returns,
    // so the caller may simply forget a call it no longer wants.
    virtual void Start(std::function<void()> call) = 0;
    // The calls queued to run on the main thread, if this form has any; the caller's
    // poll runs them.
    virtual void RunDeferred() {}

    // The form this build has: threads on desktop, deferred calls in the browser.
    static BackgroundWorker& ForThisPlatform();
};

// A thread per call, detached: a call that never returns costs its thread, not the game.
class ThreadWorker final : public BackgroundWorker {
public:
    void Start(std::function<void()> call) override;
};

// Calls wait until RunDeferred, which runs each on the caller's thread.
class DeferredWorker final : public BackgroundWorker {
public:
    void Start(std::function<void()> call) override;
    void RunDeferred() override;

private:
    std::vector<std::function<void()>> queued_;
};

// The result of one background call, read on the main thread. Dropping it (or calling
// Abandon) leaves the call to finish on its own with nobody reading what it made.
template <class T>
class BackgroundCall {
public:
    BackgroundCall() = default;

    static BackgroundCall Start(BackgroundWorker& worker, std::function<T()> call) {
        BackgroundCall c;
        c.worker_ = &worker;
        c.state_ = std::make_shared<State>();
        worker.Start([state = c.state_, call = std::move(call)] {
            state->value = call();
            state->done.store(true, std::memory_order_release);
        });
        return c;
    }

    bool running() const { return state_ != nullptr; }
    // The value once the call has returned, at most once; empty before that and after.
    std::optional<T> Take() {
        if (!state_) return std::nullopt;
        worker_->RunDeferred();
        if (!state_->done.load(std::memory_order_acquire)) return std::nullopt;
        std::optional<T> out(std::move(*state_->value));
        Abandon();
        return out;
    }
    void Abandon() {
        state_.reset();
        worker_ = nullptr;
    }

private:
    struct State {
        std::optional<T> value;
        std::atomic<bool> done{false};
    };
    BackgroundWorker* worker_ = nullptr;
    std::shared_ptr<State> state_;
};

}  // namespace brim
