#pragma once
// Shared by the audio tests: a scene with a null (or capturing) audio device, tone clips,
// and frames of an exact binary length so fades land on exact volumes.
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"

namespace brim::audiotest {

constexpr double kFrame = 1.0 / 16.0;

// A sine tone; `seconds` long at `rate`, mono.
inline AudioClip Tone(std::string name, double seconds, double hz = 440.0, int rate = 8000, double amplitude = 0.5) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate)));
    return AudioClip::FromSamples(std::move(name), std::move(s), 1, rate);
}

// The device is declared before the scene so it outlives the scene's components.
struct AudioScene {
    explicit AudioScene(AudioDevice::Output output = AudioDevice::Output::Null, std::string capturePath = {})
        : device(output, std::move(capturePath)) {
        device.Attach(scene);
        scene.Tick(kFrame);  // later frame times are then all kFrame
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }
    AudioDevice device;
    Scene scene;
};

}  // namespace brim::audiotest
