/*
 * Starts sounds through the manager's static calls and follows the objects they make until
 * removal. A one-shot object, free in the scene or a child of a given transform, goes once its
 * clip's length has passed, while a loop lasts as long as its parent. Tests that expect a removal
 * take a Ref while the object is alive, because the returned AudioSource reference dangles
 * afterwards. The device's voice count then tells whether the sound was let go as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"
#include "tests/audio/AudioTestKit.h"

namespace brim {
namespace {

using audiotest::AudioScene;
using audiotest::kFrame;
using audiotest::Tone;

TEST(AudioManagerTest, OneShotObjectsAreRemovedAfterTheClipLength) {
    struct Case {
        const char* name;
        bool asChild;
        double seconds;
        float pitch;
    };
    const Case cases[] = {
        {"at a point", false, 0.5, 1.0f},
        {"on a car", true, 0.75, 1.0f},
        // The clip's own length counts, whatever the pitch.
        {"on a car, high pitch", true, 0.5, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioScene a;
        GameObject& car = a.scene.CreateObject("car");
        car.transform().SetPosition({10, 0, 20});
        const AudioClip clip = Tone("boom", c.seconds);
        AudioSource& s = c.asChild ? AudioManager::PlayAudioClip_OneShotAsChild(clip, car.transform(), 150, 0.5f, c.pitch)
                                   : AudioManager::PlayAudioClip_OneShot(a.scene, clip, {3, 4, 5}, 150, 0.5f, c.pitch);
        Ref<GameObject> obj(s.gameObject());
        EXPECT_EQ(obj->name, "One shot audio");
        EXPECT_EQ(obj->parent(), c.asChild ? &car : nullptr);
        EXPECT_EQ(s.clip, clip);
        EXPECT_FLOAT_EQ(s.minDistance, 150);
        EXPECT_FLOAT_EQ(s.volume, 0.5f);
        EXPECT_FLOAT_EQ(s.pitch, c.pitch);
        EXPECT_FALSE(s.loop);
        EXPECT_TRUE(s.isPlaying());
        // A child sits exactly at its parent's position, with no offset of its own.
        const Vector3 at = c.asChild ? Vector3{10, 0, 20} : Vector3{3, 4, 5};
        EXPECT_FLOAT_EQ(Vector3::Distance(obj->transform().position(), at), 0.0f);

        // 0.75 s is 12 frames, so that object must be there after 11 and gone after 12. At pitch 2
        // the 0.5 s clip falls silent after 4 frames, yet its object stays for 8.
        const int frames = int(c.seconds / kFrame);
        a.Frames(frames - 1);
        EXPECT_TRUE(obj);
        a.Frames(1);
        EXPECT_FALSE(obj);
        EXPECT_EQ(a.device.voiceCount(), 0u);
    }
}

TEST(AudioManagerTest, AttachedSoundsFollowTheirFatherAndPointSoundsStayBehind) {
    AudioScene a;
    GameObject& car = a.scene.CreateObject("car");
    const AudioClip clip = Tone("boom", 2.0);
    AudioSource& attached = AudioManager::PlayAudioClip_OneShotAsChild(clip, car.transform(), 1, 1);
    // Takes the car's position as it is at the call; the move below must not reach this sound.
    AudioSource& left = AudioManager::PlayAudioClip_OneShot(a.scene, clip, car.transform().position(), 150, 1);
    car.transform().SetPosition({0, 30, 400});
    a.Frames(1);
    EXPECT_FLOAT_EQ(attached.transform().position().z, 400);
    EXPECT_FLOAT_EQ(left.transform().position().z, 0);
}

TEST(AudioManagerTest, LoopsStayUntilDestroyedWithTheirFather) {
    AudioScene a;
    GameObject& car = a.scene.CreateObject("car");
    AudioSource& engine = AudioManager::PlayAudioClip_LoopAsChild(Tone("engine", 0.25), car.transform(), 1, 1);
    Ref<GameObject> obj(engine.gameObject());
    EXPECT_TRUE(engine.loop);
    // 64 frames are 4 s, sixteen turns of the 0.25 s clip, long after a one-shot object would have
    // gone.
    a.Frames(64);
    ASSERT_TRUE(obj);
    EXPECT_TRUE(engine.isPlaying());
    // Only the car is destroyed by name; the loop goes because it is the car's child, and its
    // voice must go with it.
    a.scene.Destroy(car);
    a.Frames(1);
    EXPECT_FALSE(obj);
    EXPECT_EQ(a.device.voiceCount(), 0u);
}

TEST(AudioManagerTest, ASilentClipStillMakesAnObjectThatGoesAtOnce) {
    AudioScene a;
    // An empty clip has length 0, so the object's time is up by the first frame. The call returns
    // a reference, so even then there must be a source to refer to.
    AudioSource& s = AudioManager::PlayAudioClip_OneShot(a.scene, AudioClip(), {0, 0, 0}, 1, 1);
    Ref<GameObject> obj(s.gameObject());
    EXPECT_FALSE(s.isPlaying());
    a.Frames(1);
    EXPECT_FALSE(obj);
}

}  // namespace
}  // namespace brim
