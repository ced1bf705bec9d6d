#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace brim {

class AudioSource;
class Scene;
class Transform;

// Every sound effect of the game is a temporary "One shot audio" object made here.
class AudioManager {
public:
    // Stays where it started; removed after the clip's length.
    static AudioSource& PlayAudioClip_OneShot(Scene& scene, const AudioClip& clip, const Vector3& position,
                                              float minDistance, float volume, float pitch = 1.0f);
    // Follows `father` as its child; removed after the clip's length.
    static AudioSource& PlayAudioClip_OneShotAsChild(const AudioClip& clip, Transform& father, float minDistance,
                                                     float volume, float pitch = 1.0f);
    // Follows `father` and loops until its caller (or the father's destruction) removes it.
    static AudioSource& PlayAudioClip_LoopAsChild(const AudioClip& clip, Transform& father, float minDistance,
                                                  float volume, float pitch = 1.0f);
    // A one-shot "at the world origin" as the screens play them: heard wherever the
    // listener is rather than placed 2 km away from the match.
    static AudioSource& PlayUISound(Scene& scene, const AudioClip& clip, float volume);
};

}  // namespace brim
