#pragma once

namespace brim {

// The scene's clocks. The scaled clock drives gameplay, timers and physics; the
// unscaled one keeps running through pauses (time scale 0) and slow motion.
struct Time {
    double time = 0.0;          // scaled seconds since start; the fixed step's time inside FixedUpdate
    double unscaledTime = 0.0;  // real seconds since start
    double fixedTime = 0.0;     // scaled time of the last fixed step
    float deltaTime = 0.0f;     // scaled frame time; the fixed step inside FixedUpdate
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    // A slow frame advances the game by at most this much real time, so it slows the
    // game down instead of piling up physics steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = -1;  // -1: as fast as the platform allows
    long frameCount = 0;
    bool inFixedTimeStep = false;
};

}  // namespace brim
