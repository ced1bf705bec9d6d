// The queue a busy frame leaves its follow-ups to: one job a frame, oldest first, from the
// next frame on, in the frame's first physics step; a job outlives nothing it belongs to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "game/match/LaterFrames.h"

namespace brim {
namespace {

using Journal = std::vector<std::string>;

// Leaves jobs from whichever hook the case names, in the frame it is told to.
class Poster : public Behaviour<Poster> {
public:
    enum Hook { Fixed, Frame, Late };
    Journal* journal = nullptr;
    Hook hook = Fixed;
    long atFrame = 1;
    std::vector<std::string> jobs;
    std::vector<std::pair<std::string, long>> quietJobs;  // and their waits

    void FixedUpdate() override { Post(Fixed); }
    void Update() override { Post(Frame); }
    void LateUpdate() override { Post(Late); }

    void Leave(const std::string& job) {
        LaterFrames::Run(*this, [this, job] {
            journal->push_back(std::to_string(time().frameCount) + ":" + job);
            // A job that leaves another: it is one more job, behind those already waiting.
            if (job == "a") LaterFrames::Run(*this, [this] { journal->push_back(std::to_string(time().frameCount) + ":a2"); });
        });
    }

private:
    void Post(Hook now) {
        if (now != hook || time().frameCount != atFrame) return;
        for (const std::string& job : jobs) Leave(job);
        for (const auto& [job, wait] : quietJobs)
            LaterFrames::RunInQuietFrame(
                *this, [this, job = job] { journal->push_back(std::to_string(time().frameCount) + ":" + job); }, wait);
        jobs.clear();
        quietJobs.clear();
    }
};

// A scene with the queue (or without), a poster and another, one journal.
struct QueueScene {
    explicit QueueScene(bool withQueue) {
        scene.BuildScene("queue", [&](Scene& s) {
            if (withQueue) s.CreateObject("Queue").AddComponent<LaterFrames>();
            poster = &s.CreateObject("Poster").AddComponent<Poster>();
            other = &s.CreateObject("Other").AddComponent<Poster>();
        });
        poster->journal = other->journal = &journal;
    }
    // Frames of one physics step each (the fixed step is 0.02 s).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(0.02);
    }

    Journal journal;
    Scene scene;
    Poster* poster = nullptr;
    Poster* other = nullptr;
};

TEST(LaterFramesTest, JobsLeftInAFrameRunOneAFrameInTheirOrderFromTheNextFrameOn) {
    for (Poster::Hook hook : {Poster::Fixed, Poster::Frame, Poster::Late}) {
        SCOPED_TRACE(static_cast<int>(hook));
        QueueScene s(true);
        s.poster->hook = hook;
        s.poster->atFrame = 2;
        s.poster->jobs = {"a", "b", "c"};
        s.Frames(7);
        EXPECT_EQ(s.journal, (Journal{"3:a", "4:b", "5:c", "6:a2"}));
    }
}

TEST(LaterFramesTest, AJobWhoseOwnerIsGoneIsDroppedAndTakesNoFrame) {
    QueueScene s(true);
    s.poster->jobs = {"x", "y"};
    s.other->jobs = {"b"};
    s.Frames(1);
    s.scene.Destroy(s.poster->gameObject());
    s.scene.Tick(0.0);  // a frame with no step, at whose end the poster goes
    s.Frames(3);
    EXPECT_EQ(s.journal, (Journal{"3:b"}));
}

TEST(LaterFramesTest, AFrameWithoutAPhysicsStepRunsNoJobAndOneOfTwoStepsRunsOne) {
    QueueScene s(true);
    s.poster->jobs = {"b", "c"};
    s.Frames(1);
    s.scene.Tick(0.005);  // no step falls in this frame
    EXPECT_TRUE(s.journal.empty());
    s.scene.Tick(0.04);
    s.scene.Tick(0.02);
    EXPECT_EQ(s.journal, (Journal{"3:b", "4:c"}));
}

// A quiet job takes the first frame without a physics step and leaves the job of a frame
// with steps to the next; with no such frame in time it takes a frame's turn at the latest
// frame it was given, and of two the one whose wait ends first goes first.
TEST(LaterFramesTest, AQuietJobWaitsForAFrameWithoutAStepButNotPastItsWait) {
    struct Case {
        const char* what;
        std::vector<double> frames;  // lengths after the posting frame's
        Journal heard;
    };
    const double step = 0.02, none = 0.005;
    const Case cases[] = {
        {"a frame without a step", {step, none, step, step}, {"2:b", "3:q", "4:c", "5:d"}},
        {"none in time", {step, step, step, step, step, step, step, step},
         {"2:b", "3:c", "4:d", "5:e", "6:f", "7:q", "8:g"}},
        {"two frames without a step", {none, none, step}, {"2:q", "3:Q", "4:b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QueueScene s(true);
        s.poster->jobs = {"b", "c", "d", "e", "f", "g"};
        s.poster->quietJobs = {{"Q", 40}, {"q", LaterFrames::QuietWait}};
        s.Frames(1);
        for (double dt : c.frames) s.scene.Tick(dt);
        const std::size_t n = std::min(s.journal.size(), c.heard.size());
        EXPECT_EQ(Journal(s.journal.begin(), s.journal.begin() + static_cast<long>(n)), c.heard);
    }
}

TEST(LaterFramesTest, ASceneWithoutTheQueueRunsAJobAtOnce) {
    QueueScene s(false);
    s.poster->jobs = {"b", "a"};
    s.poster->quietJobs = {{"q", LaterFrames::QuietWait}};
    s.Frames(1);
    EXPECT_EQ(s.journal, (Journal{"1:b", "1:a", "1:a2", "1:q"}));
}

}  // namespace
}  // namespace brim
