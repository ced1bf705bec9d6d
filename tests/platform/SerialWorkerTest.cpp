/*
 * Runs one set of ordering tests against both forms of the worker, the one with its own thread and
 * the one that works on the caller. Jobs from Log write down their number and notice if another
 * job is running beside them. The tests read the log only after Wait or after the worker is
 * destroyed, the two points by which every job given must have run.
 */
#include "engine/platform/SerialWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <vector>

namespace brim {
namespace {

using Form = SerialWorker::Form;

class SerialWorkerTest : public ::testing::TestWithParam<Form> {};

// Jobs that note their order and whether another job was running beside them.
struct Log {
    // A plain vector without a lock: it depends on the worker never running two jobs at once.
    std::vector<int> order;
    std::atomic<bool> inside{false};
    std::atomic<int> overlaps{0};
    // The job keeps a pointer to this Log, so a Log must be declared before the worker that runs
    // its jobs.
    std::function<void()> Job(int n) {
        return [this, n] {
            // exchange returns the old value, so true means another job had entered and not yet
            // left.
            if (inside.exchange(true)) ++overlaps;
            order.push_back(n);
            inside.store(false);
        };
    }
};

TEST_P(SerialWorkerTest, JobsRunOneAtATimeInOrderAndWaitSeesThemAll) {
    std::mt19937 rng(19);
    std::uniform_int_distribution<int> batch(0, 6);
    Log log;
    SerialWorker worker(GetParam());
    int posted = 0;
    for (int round = 0; round < 300; ++round) {
        // A batch may be empty, so Wait is also called with nothing new to wait for.
        for (int n = batch(rng); n > 0; --n) worker.Post(log.Job(posted++));
        worker.Wait();
        ASSERT_EQ(static_cast<int>(log.order.size()), posted) << "round " << round;
    }
    for (int i = 0; i < posted; ++i) ASSERT_EQ(log.order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(log.overlaps.load(), 0);
}

TEST_P(SerialWorkerTest, DroppingTheWorkerRunsWhatWasGivenFirst) {
    Log log;
    {
        SerialWorker worker(GetParam());
        for (int i = 0; i < 200; ++i) worker.Post(log.Job(i));
    }
    ASSERT_EQ(log.order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(log.order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(log.overlaps.load(), 0);
}

TEST_P(SerialWorkerTest, JobsGivenWithoutAWakeRunInTheirPlaceAmongThePostedOnes) {
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> step(0, 4);
    Log log;
    int given = 0;
    {
        SerialWorker worker(GetParam());
        for (int round = 0; round < 300; ++round) {
            switch (step(rng)) {
                case 0: worker.Post(log.Job(given++)); break;
                case 1: worker.Wake(); break;
                case 2:
                    worker.Wait();
                    ASSERT_EQ(static_cast<int>(log.order.size()), given) << "round " << round;
                    break;
                // Steps 3 and 4 both land here, which makes unwoken jobs twice as likely as each
                // other step.
                default: worker.Queue(log.Job(given++)); break;
            }
        }
        for (int i = 0; i < 5; ++i) worker.Queue(log.Job(given++));  // left for the drop
    }
    ASSERT_EQ(static_cast<int>(log.order.size()), given);
    for (int i = 0; i < given; ++i) ASSERT_EQ(log.order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(log.overlaps.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, SerialWorkerTest, ::testing::Values(Form::Thread, Form::Caller),
                         [](const ::testing::TestParamInfo<Form>& info) {
                             return info.param == Form::Thread ? "OnItsThread" : "OnTheCaller";
                         });

}  // namespace
}  // namespace brim
