// Cost of sound per frame: cars each running an engine loop, heard from a listener, and
// one-shot shots. Compare the null and capture outputs against the same scene without a
// device (BM_AudioSourcesNoDevice) from the same run, not across runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioManager.h"

namespace brim {
namespace {

AudioClip Hum(double seconds) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.0157));
    return AudioClip::FromSamples("hum", std::move(s), 1, 22050);
}

struct Driver : Behaviour<Driver> {
    float phase = 0.0f;
    void Update() override {
        phase += time().deltaTime;
        transform().SetPosition({50.0f * std::sin(phase), 0.0f, 50.0f * std::cos(phase)});
    }
};

void CarsFrame(benchmark::State& state, std::unique_ptr<AudioDevice> device) {
    Scene scene;
    if (device) device->Attach(scene);
    scene.CreateObject("camera").AddComponent<AudioListener>();
    const AudioClip engine = Hum(1.0);
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& car = scene.CreateObject("car");
        car.AddComponent<Driver>().phase = static_cast<float>(i);
        AudioManager::PlayAudioClip_LoopAsChild(engine, car.transform(), 1.0f, 1.0f);
    }
    for (auto _ : state) scene.Tick(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AudioSourcesNoDevice(benchmark::State& state) { CarsFrame(state, nullptr); }
void BM_AudioSourcesNull(benchmark::State& state) {
    CarsFrame(state, std::make_unique<AudioDevice>(AudioDevice::Output::Null));
}
void BM_AudioSourcesCapture(benchmark::State& state) {
    CarsFrame(state, std::make_unique<AudioDevice>(AudioDevice::Output::Capture));
}
BENCHMARK(BM_AudioSourcesNoDevice)->Arg(30);
BENCHMARK(BM_AudioSourcesNull)->Arg(30);
BENCHMARK(BM_AudioSourcesCapture)->Arg(30);

// A shot every frame, each its own object removed after its 0.2 s clip.
void BM_OneShotPerFrame(benchmark::State& state) {
    AudioDevice device(AudioDevice::Output::Null);
    Scene scene;
    device.Attach(scene);
    const AudioClip shot = Hum(0.2);
    for (auto _ : state) {
        AudioManager::PlayAudioClip_OneShot(scene, shot, {1.0f, 0.0f, 2.0f}, 30.0f, 0.8f);
        scene.Tick(1.0 / 60.0);
    }
}
BENCHMARK(BM_OneShotPerFrame);

}  // namespace
}  // namespace brim
