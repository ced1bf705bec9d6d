/*
 * Drives a volume fader frame by frame and compares the volume with an exact sum. A request takes
 * its first step inside the call, and at normal time scale each later frame adds another 1/16. The
 * step that reaches the target leaves the flag set; the next frame clears it and, if asked to,
 * destroys the sound's object. The frame length is a binary fraction, so the sums carry no
 * rounding error.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioManager.h"
#include "tests/audio/AudioTestKit.h"

namespace brim {
namespace {

using audiotest::kFrame;
using audiotest::Tone;

// The turbo's loop: a looping sound on the car with a fader added at once.
struct Turbo : audiotest::AudioScene {
    explicit Turbo(float startVolume) {
        car = &scene.CreateObject("car");
        source = &AudioManager::PlayAudioClip_LoopAsChild(Tone("turbo", 1.0), car->transform(), 1.0f, startVolume);
        sound = Ref<GameObject>(source->gameObject());
        fader = &source->gameObject().AddComponent<AudioController>();
    }
    GameObject* car;
    // Points into the sound's object, as `fader` does, so neither may be used once `sound` has
    // turned false.
    AudioSource* source;
    Ref<GameObject> sound;
    AudioController* fader;
};

TEST(AudioControllerTest, FadesMoveByTheFrameTimeToTheirTarget) {
    struct Case {
        const char* name;
        float start, target;
        bool up;
        int steps;  // frames with the flag set
    };
    const Case cases[] = {
        {"up from 0", 0.0f, 0.5f, true, 8},
        {"up from 0.25", 0.25f, 1.0f, true, 12},
        {"down to 0", 0.5f, 0.0f, false, 8},
        {"down to 0.25", 1.0f, 0.25f, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Turbo t(c.start);
        if (c.up) t.fader->VolumeUpToMax(c.target);
        else t.fader->VolumeDownToMin(c.target, false);
        const float dir = c.up ? 1.0f : -1.0f;
        // The checks come before the frame, so pass k sees k + 1 steps. From 0.25 to 1.0 takes
        // 0.75 / (1/16) = 12 steps: on pass 11 the volume is already 1.0 with the flag still set,
        // and that pass's frame clears it.
        for (int k = 0; k < c.steps; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(c.up ? t.fader->isVolumeUping : t.fader->isVolumeDowning, true);
            EXPECT_FLOAT_EQ(t.source->volume, c.start + dir * float(kFrame * (k + 1)));
            t.Frames(1);
        }
        EXPECT_FALSE(t.fader->isVolumeUping);
        EXPECT_FALSE(t.fader->isVolumeDowning);
        EXPECT_FLOAT_EQ(t.source->volume, c.target);
        EXPECT_TRUE(t.sound);
        EXPECT_TRUE(t.source->isPlaying());
    }
}

TEST(AudioControllerTest, AFaderAlreadyAtItsTargetEndsAtOnce) {
    Turbo t(0.5f);
    // With no distance to go there is no first step either; the volume must not overshoot to
    // 0.5625.
    t.fader->VolumeUpToMax(0.5f);
    EXPECT_FALSE(t.fader->isVolumeUping);
    EXPECT_FLOAT_EQ(t.source->volume, 0.5f);
    t.Frames(3);
    EXPECT_FLOAT_EQ(t.source->volume, 0.5f);
    EXPECT_TRUE(t.sound);
}

TEST(AudioControllerTest, FadingDownWithDestroyRemovesTheSoundAfterHalfASecond) {
    Turbo t(0.5f);
    t.fader->VolumeUpToMax(0.5f);
    t.fader->VolumeDownToMin(0.0f, true);
    // 8 steps of 1/16 s reach 0; the next frame ends the fade and removes the object.
    t.Frames(7);
    EXPECT_TRUE(t.sound);
    EXPECT_FLOAT_EQ(t.source->volume, 0.0f);
    EXPECT_TRUE(t.fader->isVolumeDowning);
    t.Frames(1);
    EXPECT_FALSE(t.sound);
    EXPECT_EQ(t.car->transform().childCount(), 0);
    EXPECT_EQ(t.device.voiceCount(), 0u);
}

TEST(AudioControllerTest, AFadeStopsTheOppositeOneAndARepeatedRequestIsIgnored) {
    Turbo t(0.0f);
    t.fader->VolumeUpToMax(1.0f);
    t.Frames(4);  // 5 steps up
    t.fader->VolumeUpToMax(0.1f);  // already fading up: ignored
    t.Frames(1);
    // 0.375 lies above the refused target of 0.1, so the first request is still the one running.
    EXPECT_FLOAT_EQ(t.source->volume, float(6 * kFrame));

    t.fader->VolumeDownToMin(0.0f, true);
    EXPECT_FALSE(t.fader->isVolumeUping);
    EXPECT_TRUE(t.fader->isVolumeDowning);
    t.Frames(20);
    EXPECT_FALSE(t.sound);
}

TEST(AudioControllerTest, FadesStandStillAtTimeScaleZero) {
    Turbo t(0.5f);
    t.fader->VolumeDownToMin(0.0f, true);
    t.Frames(1);
    // Two steps are done by now, one in the call and one in the frame: 0.5 - 2/16 = 0.375. With no
    // scaled time passing, the fade neither moves, ends nor destroys the object.
    t.scene.time().timeScale = 0.0f;
    t.Frames(40);
    EXPECT_FLOAT_EQ(t.source->volume, 0.375f);
    EXPECT_TRUE(t.sound);
}

}  // namespace
}  // namespace brim
