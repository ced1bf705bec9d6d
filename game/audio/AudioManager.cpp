/*
 * Builds a throwaway object with its own source for each sound, either at a fixed point or as a
 * child of the object it should follow. One-shots are scheduled for destruction as soon as they
 * start, so a returned reference must not be kept beyond the clip's length. Loops get no such
 * schedule.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace brim {

namespace {
// Sets every property before Play, so the sound starts with its own clip, volume and pitch.
AudioSource& Start(GameObject& obj, const AudioClip& clip, float minDistance, float volume, float pitch, bool loop) {
    auto& source = obj.AddComponent<AudioSource>();
    source.clip = clip;
    source.minDistance = minDistance;
    source.volume = volume;
    source.pitch = pitch;
    source.loop = loop;
    source.Play();
    return source;
}

GameObject& ChildOf(Transform& father) {
    GameObject& obj = father.gameObject().scene().CreateObject("One shot audio", &father.gameObject());
    // A zero local position puts the sound exactly on the father, whose movement it then follows.
    obj.transform().SetLocalPosition(Vector3::zero());
    return obj;
}
}  // namespace

AudioSource& AudioManager::PlayAudioClip_OneShot(Scene& scene, const AudioClip& clip, const Vector3& position,
                                                 float minDistance, float volume, float pitch) {
    GameObject& obj = scene.CreateObject("One shot audio");
    obj.transform().SetPosition(position);
    AudioSource& source = Start(obj, clip, minDistance, volume, pitch, false);
    scene.Destroy(obj, clip.length());
    return source;
}

AudioSource& AudioManager::PlayUISound(Scene& scene, const AudioClip& clip, float volume) {
    AudioSource& source = PlayAudioClip_OneShot(scene, clip, Vector3::zero(), 1.0f, volume);
    // The position no longer matters once the source is not spatial, so the zero vector above is
    // only a filler.
    source.spatial = false;
    return source;
}

AudioSource& AudioManager::PlayAudioClip_OneShotAsChild(const AudioClip& clip, Transform& father, float minDistance,
                                                        float volume, float pitch) {
    GameObject& obj = ChildOf(father);
    AudioSource& source = Start(obj, clip, minDistance, volume, pitch, false);
    obj.scene().Destroy(obj, clip.length());
    return source;
}

AudioSource& AudioManager::PlayAudioClip_LoopAsChild(const AudioClip& clip, Transform& father, float minDistance,
                                                     float volume, float pitch) {
    // No Destroy here: the length of a looping clip says nothing about when it should end.
    return Start(ChildOf(father), clip, minDistance, volume, pitch, true);
}

}  // namespace brim
