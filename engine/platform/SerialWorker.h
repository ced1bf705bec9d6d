#pragma once
#include <functional>
#include <memory>

namespace brim {

// Runs small jobs one after another, in the order they were given, away from the caller.
// The desktop form keeps one thread for its whole life (starting a thread costs more than
// the jobs it is meant for); the browser has no threads, so there, and wherever a caller
// asks for it, a job runs inside Post on the caller's thread. Either way jobs see each
// other's effects in order, and after Wait the caller sees all of them.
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
    // Returns once every job given so far has run.
    void Wait();

    Form form() const { return thread_ ? Form::Thread : Form::Caller; }

private:
    struct Thread;
    std::unique_ptr<Thread> thread_;  // null in the Caller form
};

}  // namespace brim
