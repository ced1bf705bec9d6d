#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"

namespace brim {
namespace {

class FrameCounter : public Behaviour<FrameCounter> {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(FrameLoopTest, HeadlessRunStopsAtTheFirstLimitReached) {
    struct Case {
        const char* name;
        double frameTime;
        std::optional<long> maxFrames;
        std::optional<double> maxSeconds;
        long expectedFrames;
    } cases[] = {
        {"frames", 1.0 / 60.0, 10, std::nullopt, 10},
        {"seconds", 1.0 / 60.0, std::nullopt, 1.0, 60},
        {"seconds that do not add up exactly", 0.1, std::nullopt, 0.3, 3},
        {"frames first", 0.1, 4, 10.0, 4},
        {"seconds first", 0.1, 400, 2.0, 20},
        // Added up frame by frame, 108000 sixtieths fall short of 1800 by more than any
        // tolerance, and a sum-based loop runs one frame too many.
        {"half an hour", 1.0 / 60.0, std::nullopt, 1800.0, 108000},
        {"a part of a frame is a whole frame", 1.0 / 60.0, std::nullopt, 0.01, 1},
        {"just past a frame", 1.0 / 60.0, std::nullopt, 1.0 / 60.0 + 1e-4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        auto& counter = scene.CreateObject("Counter").AddComponent<FrameCounter>();
        LoopOptions options;
        options.frameTime = c.frameTime;
        options.maxFrames = c.maxFrames;
        options.maxSeconds = c.maxSeconds;
        LoopResult r = RunHeadless(scene, options);
        EXPECT_EQ(r.frames, c.expectedFrames);
        EXPECT_EQ(scene.time().frameCount, c.expectedFrames);
        EXPECT_EQ(counter.updates, c.expectedFrames);
        EXPECT_DOUBLE_EQ(r.simulatedSeconds, c.expectedFrames * c.frameTime);
        // The scene's clock is a running sum; over 108000 frames it drifts by about 1e-9.
        EXPECT_NEAR(scene.time().unscaledTime, r.simulatedSeconds, 1e-6);
    }
}

TEST(FrameLoopTest, KeepRunningIsAskedBeforeEveryFrame) {
    Scene scene;
    scene.time().timeScale = 0.5f;
    int asked = 0;
    LoopOptions options;
    options.frameTime = 0.1;
    options.keepRunning = [&] { return ++asked <= 5; };
    LoopResult r = RunHeadless(scene, options);
    EXPECT_EQ(r.frames, 5);
    EXPECT_EQ(asked, 6);
    // The game clock runs at the time scale; the loop counts real (simulated) seconds.
    EXPECT_NEAR(scene.time().time, 0.25, 1e-6);
    EXPECT_NEAR(r.simulatedSeconds, 0.5, 1e-9);

    LoopOptions never;
    never.keepRunning = [] { return false; };
    EXPECT_EQ(RunHeadless(scene, never).frames, 0);
}

}  // namespace
}  // namespace brim
