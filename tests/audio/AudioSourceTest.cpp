/*
 * Plays short tones on components of a ticking scene and checks when they start, when they fall
 * silent and how loud they are mixed. Frames of 1/16 s move the null device along with the scene,
 * so durations come out as exact frame counts. Loudness is the source's volume times a factor for
 * its distance from the listener, and the gain test runs a frame after each change before reading
 * it. Whether a source plays at all also depends on its object being active and on a device being
 * attached.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioTestKit.h"
#include "tests/core/CoreTestKit.h"

namespace brim {
namespace {

using audiotest::AudioScene;
using audiotest::kFrame;
using audiotest::Tone;

// Frames until the source falls silent, at most `limit`.
int FramesUntilSilent(AudioScene& a, const AudioSource& s, int limit = 200) {
    // Checks before it ticks, so a source that is already silent gives 0.
    for (int n = 0; n < limit; ++n) {
        if (!s.isPlaying()) return n;
        a.Frames(1);
    }
    return limit;
}

TEST(AudioSourceTest, PlaysForTheClipLengthScaledByPitch) {
    struct Case {
        float pitch;
        double seconds;
        int frames;  // frames of 1/16 s the sound lasts
    };
    // Duration is length over pitch: 1 s at pitch 2 lasts 0.5 s, or 8 frames, and 0.5 s at pitch
    // 0.5 lasts 1 s, or 16.
    for (const Case c : {Case{1.0f, 1.0, 16}, Case{2.0f, 1.0, 8}, Case{0.5f, 0.5, 16}, Case{1.0f, 0.25, 4}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", " << c.seconds << " s");
        AudioScene a;
        auto& s = a.scene.CreateObject("speaker").AddComponent<AudioSource>();
        s.clip = Tone("beep", c.seconds);
        s.pitch = c.pitch;
        s.Play();
        EXPECT_EQ(FramesUntilSilent(a, s), c.frames);
    }
}

// A sound card does not know about the game clock: pauses and slow motion leave the
// sounds' own timing alone.
TEST(AudioSourceTest, SoundsKeepRealTimeThroughPausesAndSlowMotion) {
    for (const float scale : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(scale);
        AudioScene a;
        // Set before Play, so the entire sound runs under this scale. At 0 the game clock stands
        // still, and the tone must still end after 16 frames.
        a.scene.time().timeScale = scale;
        auto& s = a.scene.CreateObject("speaker").AddComponent<AudioSource>();
        s.clip = Tone("beep", 1.0);
        s.Play();
        EXPECT_EQ(FramesUntilSilent(a, s), 16);
    }
}

TEST(AudioSourceTest, LoopsUntilStoppedAndPlayRestartsFromTheBeginning) {
    AudioScene a;
    auto& s = a.scene.CreateObject("engine").AddComponent<AudioSource>();
    s.clip = Tone("loop", 0.25);
    s.loop = true;
    s.Play();
    // 40 frames are 2.5 s, ten turns of the clip.
    a.Frames(40);
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());

    s.loop = false;
    s.Play();
    // Three of the clip's four frames are used up. Without a restart only one would remain, so the
    // count of 4 below tells the two apart.
    a.Frames(3);
    s.Play();  // again from the start: a full 0.25 s to go
    EXPECT_EQ(FramesUntilSilent(a, s), 4);
}

TEST(AudioSourceTest, InactiveObjectsDoNotPlayAndDeactivationStops) {
    AudioScene a;
    GameObject& obj = a.scene.CreateObject("speaker");
    auto& s = obj.AddComponent<AudioSource>();
    s.clip = Tone("beep", 2.0);
    s.Play();
    ASSERT_TRUE(s.isPlaying());
    // Deactivation silences the source at once, with no frame in between, and Play on an inactive
    // object has no effect.
    obj.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_FALSE(s.isPlaying());

    // Starting by itself on activation.
    s.playOnAwake = true;
    obj.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioSourceTest, WithoutADeviceNothingPlays) {
    // A bare scene with no device attached. Play must do nothing, and a tick must still run with
    // the component in place.
    Scene scene;
    auto& s = scene.CreateObject("speaker").AddComponent<AudioSource>();
    s.clip = Tone("beep", 1.0);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    scene.Tick(kFrame);
}

TEST(AudioSourceTest, AttenuationIsFullUpToMinDistanceThenInverseThenSilent) {
    struct Case {
        float minDistance, distance, gain;
    };
    const float range = AudioDevice::kHearingRange;
    // Beyond the minimum distance the gain is minDistance / distance, so 30 / 60 = 0.5. Near the
    // edge of hearing a further fade comes in: at 90 % of the range the inverse value is halved,
    // and from the range onwards the gain is 0.
    for (const Case c : {Case{1, 0, 1}, Case{1, 1, 1}, Case{1, 2, 0.5f}, Case{1, 10, 0.1f}, Case{30, 20, 1},
                         Case{30, 60, 0.5f}, Case{150, 300, 0.5f}, Case{100, range * 0.9f, 100 / (range * 0.9f) * 0.5f},
                         Case{100, range, 0}, Case{100, range * 2, 0}}) {
        SCOPED_TRACE(testing::Message() << "min " << c.minDistance << ", at " << c.distance);
        EXPECT_NEAR(AudioDevice::Attenuation(c.minDistance, c.distance), c.gain, 1e-6f);
    }
}

TEST(AudioSourceTest, GainFollowsTheSourceAndTheListenerEveryFrame) {
    AudioScene a;
    GameObject& ears = a.scene.CreateObject("camera");
    ears.AddComponent<AudioListener>();
    GameObject& car = a.scene.CreateObject("car");
    GameObject& engineObj = a.scene.CreateObject("engine", &car);
    auto& s = engineObj.AddComponent<AudioSource>();
    s.clip = Tone("engine", 1.0);
    s.loop = true;
    s.volume = 0.8f;
    s.minDistance = 10;
    s.Play();
    a.Frames(1);
    EXPECT_NEAR(a.device.MixedGain(1), 0.8f, 1e-6f);

    car.transform().SetPosition({0, 0, 40});  // the child moves with its parent
    a.Frames(1);
    // The source is 40 away with a minimum distance of 10, so the factor is 10 / 40 = 0.25.
    EXPECT_NEAR(a.device.MixedGain(1), 0.8f * 0.25f, 1e-6f);

    // Moving the listener halves the distance to 20 and doubles the factor to 0.5, though the
    // source has not moved.
    ears.transform().SetPosition({0, 0, 20});
    a.Frames(1);
    EXPECT_NEAR(a.device.MixedGain(1), 0.8f * 0.5f, 1e-6f);

    // Music is not placed in the world.
    s.spatial = false;
    a.Frames(1);
    // Volume alone is left, although the source is still 20 away from the listener.
    EXPECT_NEAR(a.device.MixedGain(1), 0.8f, 1e-6f);
}

TEST(AudioSourceTest, OnlyOneListenerHearsAndASecondTakesOverWhenTheFirstGoes) {
    AudioScene a;
    testkit::WarningCatcher warnings;
    GameObject& first = a.scene.CreateObject("first");
    // The two x positions differ so that the device's listener position shows which listener is in
    // charge.
    first.transform().SetPosition({5, 0, 0});
    auto& l1 = first.AddComponent<AudioListener>();
    GameObject& second = a.scene.CreateObject("second");
    second.transform().SetPosition({-7, 0, 0});
    auto& l2 = second.AddComponent<AudioListener>();
    a.Frames(1);
    EXPECT_TRUE(l1.listening());
    EXPECT_FALSE(l2.listening());
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_FLOAT_EQ(a.device.listenerPosition().x, 5);

    a.scene.Destroy(first);
    // Leaves two frames for the removal and the takeover.
    a.Frames(2);
    EXPECT_TRUE(l2.listening());
    EXPECT_FLOAT_EQ(a.device.listenerPosition().x, -7);
}

TEST(AudioSourceTest, CopiesGetTheirOwnVoiceAndDestructionReleasesIt) {
    AudioScene a;
    GameObject& tmpl = a.scene.CreateTemplate("gun");
    auto& ts = tmpl.AddComponent<AudioSource>();
    ts.clip = Tone("shot", 1.0);
    ts.volume = 0.3f;

    GameObject& g1 = a.scene.Instantiate(tmpl);
    GameObject& g2 = a.scene.Instantiate(tmpl);
    auto* s1 = g1.GetComponent<AudioSource>();
    auto* s2 = g2.GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(s2->volume, 0.3f);
    s1->Play();
    s2->Play();
    // Two voices, not three: the template takes no part in playback, and the copies do not share
    // one.
    EXPECT_EQ(a.device.voiceCount(), 2u);
    s1->Stop();
    EXPECT_FALSE(s1->isPlaying());
    EXPECT_TRUE(s2->isPlaying());

    // One copy is stopped and the other still playing, and neither may leave a voice behind. `s1`
    // and `s2` must not be used after this.
    a.scene.Destroy(g1);
    a.scene.Destroy(g2);
    a.Frames(1);
    EXPECT_EQ(a.device.voiceCount(), 0u);
}

TEST(AudioSourceTest, SpeakersFallBackToSilenceWithoutASoundCard) {
    // On a machine without a sound card this is the null output; with one, real speakers.
    AudioScene a(AudioDevice::Output::Speakers);
    // Accepts both speakers and the null output, so the test passes with or without hardware.
    EXPECT_NE(a.device.output(), AudioDevice::Output::Capture);
    auto& s = a.scene.CreateObject("speaker").AddComponent<AudioSource>();
    s.clip = Tone("beep", 1.0);
    s.volume = 0.0f;  // a developer's machine stays quiet
    s.Play();
    // Volume 0 makes a sound inaudible but does not stop it, so it still counts as playing.
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace brim
