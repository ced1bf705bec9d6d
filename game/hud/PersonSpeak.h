#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/vehicles/CarServices.h"

namespace brim {

// The player's driver talking (tag "PersonSpeak"): one random clip of a kind half a second
// after the event, never two lines at once; a request while busy is dropped.
class PersonSpeak : public Behaviour<PersonSpeak>, public PersonSpeakApi {
public:
    static constexpr double SpeakDelay = 0.5;

    // The clips of one kind in each voice language.
    struct VoiceClips {
        std::vector<AudioClip> en;
        std::vector<AudioClip> zh;
        // Chinese for "简体中文", English for any other language name.
        const std::vector<AudioClip>& For(const std::string& language) const;
    };

    VoiceClips voice_EatSomething, voice_Hurt, voice_Kill, voice_Normal;
    AudioClip nowAudioClip;
    bool isSpeaking = false;

    void PlayEatSomething() override { Speak(voice_EatSomething); }
    void PlayHurt() override { Speak(voice_Hurt); }
    void PlayKill() override { Speak(voice_Kill); }
    void PlayNormal() override { Speak(voice_Normal); }
    // Drops a pending line; one already playing goes on to its end.
    void StopSpeak() override;

    void DelayPlay();
    void SpeakEnd();

private:
    void Speak(const VoiceClips& voice);
};

}  // namespace brim
