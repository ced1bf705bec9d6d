#pragma once
#include <functional>
#include <optional>

namespace brim {

class Scene;

struct LoopOptions {
    // Real time each headless frame stands for.
    double frameTime = 1.0 / 60.0;
    std::optional<long> maxFrames;
    // Limit in seconds of the unscaled clock (simulated real time).
    std::optional<double> maxSeconds;
    // Sleep so frames take real time (the scene's target frame rate, else frameTime).
    bool paced = false;
    // Asked before every frame; false ends the loop (window closed, match over).
    std::function<bool()> keepRunning;
};

struct LoopResult {
    long frames = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
};

// Frames of a fixed simulated length: identical logic, deterministic, as fast as the
// machine allows unless paced.
LoopResult RunHeadless(Scene& scene, const LoopOptions& options);

// Frames as long as they really take (measured), paced to the target frame rate.
LoopResult RunRealtime(Scene& scene, const LoopOptions& options);

#ifdef __EMSCRIPTEN__
// The browser's form of RunRealtime: the page calls for each frame (its animation frames), so
// this never returns to the caller, whose locals stay in place; `done` gets the result once
// the loop ends.
[[noreturn]] void RunInPage(Scene& scene, const LoopOptions& options, std::function<void(const LoopResult&)> done);
#endif

}  // namespace brim
