// The car's engine loop, a weapon's reload sequences and the grenade's knock trigger.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/audio/CarAudio.h"
#include "game/audio/CrashAudioTrigger.h"
#include "game/audio/WeaponAudio.h"
#include "tests/audio/AudioTestKit.h"

namespace brim {
namespace {

using audiotest::AudioScene;
using audiotest::kFrame;
using audiotest::Tone;

// The sounds of `clip` alive in the scene.
int Sounding(Scene& scene, const AudioClip& clip) {
    // Counts sources by existence, not by isPlaying. One-shot objects are removed once their
    // clip's length has passed, so a source found here belongs to a recent step. Roots and their
    // children are both searched, because a sound may hang on a parent.
    int n = 0;
    for (const auto& r : scene.roots())
        for (AudioSource* s : r->GetComponentsInChildren<AudioSource>()) n += s->clip == clip;
    return n;
}

// A weapon's sound component with a clip of its own for every step.
WeaponAudio& Gun(AudioScene& a) {
    auto& audio = a.scene.CreateObject("Gun").AddComponent<WeaponAudio>();
    audio.dryFire = Tone("DryFire", 0.1, 300);
    audio.clipOut = Tone("ClipOut", 0.1, 400);
    audio.clipIn = Tone("ClipIn", 0.1, 500);
    audio.slidePull = Tone("SlidePull", 0.1, 600);
    // At 0.5 s, or eight frames, this clip stays countable for a while after its step; the 0.1 s
    // ones are gone within two frames.
    audio.slideRelease = Tone("SlideRelease", 0.5, 700);
    audio.chain = Tone("Chain", 0.1, 800);
    return audio;
}

TEST(CombatSoundsTest, TheMachineGunReloadEndsNinePointFiveSecondsAfterItStarted) {
    AudioScene a;
    WeaponAudio& audio = Gun(a);
    // The component gets a first frame before the timing starts; the times below count from the
    // reload call.
    a.Frames(1);
    audio.PlayMachineGunReload(1.0f);
    a.Frames(8);  // 0.5 s
    EXPECT_EQ(Sounding(a.scene, audio.dryFire), 1);
    a.Frames(80);  // 5.5 s
    EXPECT_EQ(Sounding(a.scene, audio.chain), 1);
    // Brackets the last step to a single frame: after 8 + 80 + 63 = 151 frames it must be absent,
    // and after 152, which is 152 / 16 = 9.5 s, it must be there.
    a.Frames(63);  // 9.4375 s
    EXPECT_EQ(Sounding(a.scene, audio.slideRelease), 0);
    a.Frames(1);  // 9.5 s
    EXPECT_EQ(Sounding(a.scene, audio.slideRelease), 1);
}

TEST(CombatSoundsTest, AStopCancelsItsStepsByNameAndVolumeZeroPlaysNothing) {
    AudioScene a;
    WeaponAudio& audio = Gun(a);
    // Volume 0 must leave no source behind, not even a muted one, which Sounding would still
    // count.
    audio.PlayRPGReload(0.0f);
    a.Frames(16);
    EXPECT_EQ(Sounding(a.scene, audio.slideRelease), 0);
    audio.PlayShotgunReload(0.5f);
    audio.StopRPGReload();  // the shotgun's slide release goes with it: the steps are named alike
    a.Frames(64);
    EXPECT_EQ(Sounding(a.scene, audio.slideRelease), 0);
    // A stop cancels only the steps then waiting. A reload begun later still runs, with its slide
    // release after 72 frames, 72 / 16 = 4.5 s.
    audio.PlayPistolReload(1.0f);
    a.Frames(71);
    EXPECT_EQ(Sounding(a.scene, audio.slideRelease), 0) << "4.5 s not reached yet";
    a.Frames(1);
    EXPECT_EQ(Sounding(a.scene, audio.slideRelease), 1);
}

TEST(CombatSoundsTest, KnocksAreLockedForAQuarterSecondAndRoadsMakeNone) {
    AudioScene a;
    GameObject& grenade = a.scene.CreateObject("Grenade");
    auto& knock = grenade.AddComponent<CrashAudioTrigger>();
    // The clip lasts 1 s, longer than the whole series of knocks, so a second bounce let through
    // by mistake would show as a count of 2.
    knock.crash = Tone("Crash", 1.0);
    GameObject& lawn = a.scene.CreateObject("Lawn");
    lawn.SetTag("Lawn");
    auto& lawnCollider = lawn.AddComponent<BoxCollider>();
    GameObject& road = a.scene.CreateObject("Road");
    road.SetTag("Road");
    auto& roadCollider = road.AddComponent<BoxCollider>();
    a.Frames(1);

    // The handler is called directly, so no physics step is needed and the moment of each knock is
    // exact. The road must leave isLock false too, or it would swallow the lawn hit that follows.
    knock.OnTriggerEnter(roadCollider);
    EXPECT_EQ(Sounding(a.scene, knock.crash), 0);
    EXPECT_FALSE(knock.isLock);
    knock.OnTriggerEnter(lawnCollider);
    a.Frames(2);  // 0.125 s
    knock.OnTriggerEnter(lawnCollider);
    EXPECT_EQ(Sounding(a.scene, knock.crash), 1) << "second bounce within 0.25 s";
    // Five frames after the first knock its 0.25 s lock is over. The ignored bounce at 0.125 s
    // must not have renewed it, or it would hold until 0.375 s.
    a.Frames(3);  // 0.3125 s
    EXPECT_FALSE(knock.isLock);
    knock.OnTriggerEnter(lawnCollider);
    EXPECT_TRUE(knock.isLock);
}

// The loop is a child of the car and so moves with it; what stays fixed is its volume, pitch and
// minimum distance, however fast the car goes.
TEST(CombatSoundsTest, TheEngineLoopNeverFollowsTheCar) {
    AudioScene a;
    GameObject& car = a.scene.CreateObject("Car");
    auto& audio = car.AddComponent<CarAudio>();
    audio.carEngine = Tone("Engine", 0.5);
    a.Frames(1);
    ASSERT_TRUE(audio.engine_AudioSource);
    AudioSource& loop = *audio.engine_AudioSource;
    EXPECT_TRUE(loop.loop);
    EXPECT_EQ(&loop.gameObject().parent()->transform(), &car.transform());
    for (int i = 0; i < 32; ++i) {
        // The step grows by 3 each frame, from 0 to 93, so the car keeps speeding up and a link
        // between speed and sound would show.
        car.transform().Translate({0, 0, 3.0f * static_cast<float>(i)});
        a.Frames(1);
        EXPECT_FLOAT_EQ(loop.volume, 1.0f);
        EXPECT_FLOAT_EQ(loop.pitch, 1.0f);
        EXPECT_FLOAT_EQ(loop.minDistance, 1.0f);
    }
    EXPECT_TRUE(audio.engine_AudioSource) << "the loop lasts as long as the car";
}

}  // namespace
}  // namespace brim
