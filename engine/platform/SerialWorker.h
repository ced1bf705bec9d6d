#pragma once
#include <functional>
#include <memory>

namespace brim {

// Runs small jobs one at a time, in the order they were given, away from the caller.
// The desktop form keeps one thread for its whole life (starting a thread costs more than
// the jobs it is meant for); a job that thread has not begun when the caller waits runs on
// the caller instead. The browser has no threads, so there, and wherever a caller asks for
// it, a job runs inside Post on the caller's thread. Either way jobs see each other's
// effects in order, never two at once, and after Wait the caller sees all of them.
class SerialWorker {
public:
    enum class Form { Thread, Caller };
    // Thread on desktop, Caller in the browser.
    static Form ForThisPlatform();

    explicit SerialWorker(Form form = ForThisPlatform());
    // Runs every job already given, then stops the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(std::function<void()> job);
    // Gives a job without waking the thread: it runs after the next Wake, Post or Wait, or
    // when the worker is dropped. Waking a thread that sleeps costs the waker more than many
    // jobs do, so a caller can choose a moment when that does not show.
    void Queue(std::function<void()> job);
    void Wake();
    // Returns once every job given so far has run (on the caller, if not yet begun).
    void Wait();

private:
    struct Thread;
    std::unique_ptr<Thread> thread_;  // null in the Caller form
};

}  // namespace brim
