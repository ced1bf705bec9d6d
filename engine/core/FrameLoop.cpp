/*
 * Drives a scene by calling Tick until a frame limit, a time limit or the caller's keepRunning
 * ends the loop. The headless loop feeds a constant step, while the realtime and page loops feed
 * the measured time since the previous frame. All of them ask Done before a frame, so a limit
 * already reached runs no further Tick.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Scene.h"

namespace brim {

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool Done(const LoopOptions& o, const LoopResult& r) {
    if (o.maxFrames && r.frames >= *o.maxFrames) return true;
    // The small tolerance lets a sum of frame times that lands a hair under the limit count as
    // having reached it.
    if (o.maxSeconds && r.simulatedSeconds >= *o.maxSeconds - 1e-9) return true;
    return o.keepRunning && !o.keepRunning();
}

// Read anew for each paced frame, so a target frame rate changed by the scene takes effect at
// once. A target of 0 or less falls back to frameTime.
double FramePeriod(const Scene& scene, const LoopOptions& o) {
    int target = scene.time().targetFrameRate;
    return target > 0 ? 1.0 / target : o.frameTime;
}
}  // namespace

LoopResult RunHeadless(Scene& scene, const LoopOptions& options) {
    // Fixed frames: a time limit is a whole number of them, counted rather than summed,
    // since a sum of thousands of sixtieths drifts below the limit and adds a frame.
    LoopOptions counted = options;
    if (options.maxSeconds && options.frameTime > 0.0) {
        // Rounds up to whole frames: 0.99 s at 1/60 is 59.4, so 60 frames. The 1e-6 keeps a
        // quotient such as 60.0000000001 from becoming 61.
        const double frames = std::ceil(*options.maxSeconds / options.frameTime - 1e-6);
        // Converting a double beyond long's range is undefined, so a limit that large sets no
        // frame count; maxFrames and keepRunning still apply.
        if (frames < static_cast<double>(std::numeric_limits<long>::max() / 2)) {
            const long limit = std::max(1L, static_cast<long>(frames));
            counted.maxFrames = options.maxFrames ? std::min(*options.maxFrames, limit) : limit;
        }
        counted.maxSeconds.reset();
    }
    LoopResult result;
    const auto start = Clock::now();
    auto nextFrame = start;
    while (!Done(counted, result)) {
        scene.Tick(options.frameTime);
        ++result.frames;
        result.simulatedSeconds = static_cast<double>(result.frames) * options.frameTime;
        if (options.paced) {
            // Advances from the planned time, not from now, so after a slow frame the following
            // sleeps shorten until the loop is back on schedule.
            nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FramePeriod(scene, options)));
            std::this_thread::sleep_until(nextFrame);
        }
    }
    result.wallSeconds = Seconds(Clock::now() - start);
    return result;
}

LoopResult RunRealtime(Scene& scene, const LoopOptions& options) {
    LoopResult result;
    const auto start = Clock::now();
    auto last = start;
    while (!Done(options, result)) {
        auto now = Clock::now();
        double dt = Seconds(now - last);
        // Taken before Tick, so the time spent in Tick and in the sleep both count towards the
        // next dt.
        last = now;
        scene.Tick(dt);
        ++result.frames;
        result.simulatedSeconds += dt;
        double period = FramePeriod(scene, options);
        if (options.paced && period > 0.0) {
            // Measured from this frame's own start: a slow frame is not made up for by hurrying
            // later ones, since its length already goes into the next dt.
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    result.wallSeconds = Seconds(Clock::now() - start);
    return result;
}

#ifdef __EMSCRIPTEN__
namespace {
// Lives on the heap because the page calls PageFrame again and again with nothing but this pointer
// to carry state between frames.
struct PageLoop {
    Scene* scene;
    LoopOptions options;
    std::function<void(const LoopResult&)> done;
    LoopResult result;
    Clock::time_point start, last;
};

void PageFrame(void* arg) {
    PageLoop& loop = *static_cast<PageLoop*>(arg);
    if (Done(loop.options, loop.result)) {
        // Cancelled before done runs, so the page asks for no more frames; the return keeps this
        // last call from ticking the scene.
        emscripten_cancel_main_loop();
        loop.result.wallSeconds = Seconds(Clock::now() - loop.start);
        loop.done(loop.result);
        return;
    }
    const auto now = Clock::now();
    const double dt = Seconds(now - loop.last);
    loop.last = now;
    loop.scene->Tick(dt);
    ++loop.result.frames;
    loop.result.simulatedSeconds += dt;
}
}  // namespace

void RunInPage(Scene& scene, const LoopOptions& options, std::function<void(const LoopResult&)> done) {
    auto* loop = new PageLoop{&scene, options, std::move(done), {}, Clock::now(), Clock::now()};
    // 0 frames a second: one frame per animation frame of the page. Simulating an endless
    // loop leaves the caller's stack in place for the frames to use.
    emscripten_set_main_loop_arg(PageFrame, loop, 0, 1);
    // With the last argument 1, emscripten leaves the call above by a JavaScript throw, so control
    // does not get here.
    __builtin_unreachable();
}
#endif

}  // namespace brim
