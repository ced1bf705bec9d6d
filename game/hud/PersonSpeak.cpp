/*
 * Speak picks a clip and sets isSpeaking, a timer leads to DelayPlay, which starts the sound, and
 * a second timer as long as the clip leads to SpeakEnd, which frees the driver to talk again.
 */
#include "game/hud/PersonSpeak.h"

#include "engine/core/Random.h"
#include "engine/ui/Localization.h"
#include "game/audio/AudioManager.h"

namespace brim {

const std::vector<AudioClip>& PersonSpeak::VoiceClips::For(const std::string& language) const {
    return language == Localization::kChinese ? zh : en;
}

void PersonSpeak::Speak(const VoiceClips& voice) {
    if (isSpeaking) return;
    const std::vector<AudioClip>& clips = voice.For(Localization::language());
    // A kind without clips stays silent rather than blocking the others.
    if (clips.empty()) return;
    // Set before the delay rather than when the sound starts, so a request during the wait is
    // dropped too.
    isSpeaking = true;
    nowAudioClip = clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))];
    Invoke("DelayPlay", SpeakDelay, [this] { DelayPlay(); });
}

void PersonSpeak::DelayPlay() {
    AudioManager::PlayUISound(scene(), nowAudioClip, 1.0f);
    Invoke("SpeakEnd", nowAudioClip.length(), [this] { SpeakEnd(); });
}

void PersonSpeak::SpeakEnd() { isSpeaking = false; }

void PersonSpeak::StopSpeak() {
    isSpeaking = false;
    CancelInvoke("DelayPlay");
}

}  // namespace brim
