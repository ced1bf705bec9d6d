/*
 * Changes music in two phases on a single source. A request made while it plays only starts
 * VolumeDown; once silent, that routine stops the source and repeats the request, which then sets
 * the clip and starts VolumeUp. `volume` carries the level from one fade to the next, and the two
 * flags let a newer fade end the opposite one.
 */
#include "game/audio/GameBGM.h"

#include <algorithm>

namespace brim {

void GameBGM::PlayMenuBGM() { PlayPiece(menuBGM, 0.5f, &GameBGM::PlayMenuBGM); }

void GameBGM::PlayGameBGM() { PlayPiece(gameBGM, 0.25f, &GameBGM::PlayGameBGM); }

void GameBGM::PlayPiece(const AudioClip& piece, float pieceVolume, void (GameBGM::*again)()) {
    if (!MusicOn() || !myAudioSource) return;
    if (myAudioSource->isPlaying()) {
        // Fade the current piece out first; the callback then finds the source silent.
        SwitchBGM([this, again] { (this->*again)(); });
        return;
    }
    maxVolume = pieceVolume;
    StartCoroutine("VolumeUp", VolumeUp(pieceVolume));
    myAudioSource->clip = piece;
    myAudioSource->loop = true;
    myAudioSource->Play();
}

void GameBGM::Play() {
    if (!MusicOn() || !myAudioSource) return;
    // A source that still has volume restarts at that level without a fade; a silent one fades up
    // to the maximum of the last piece started.
    if (myAudioSource->volume != 0.0f) volume = myAudioSource->volume;
    else StartCoroutine("VolumeUp", VolumeUp(maxVolume));
    myAudioSource->loop = true;
    myAudioSource->Play();
}

void GameBGM::Stop() {
    if (myAudioSource) myAudioSource->Stop();
}

void GameBGM::SwitchBGM(DelegatePlay delegatePlay) { StartCoroutine("VolumeDown", VolumeDown(std::move(delegatePlay))); }

Routine GameBGM::VolumeUp(float _maxVolume) {
    if (isVolumeDowning) {
        isVolumeDowning = false;
        StopCoroutine("VolumeDown");
    }
    isVolumeUping = true;
    while (volume < _maxVolume) {
        // One unit per second, so the match piece reaches 0.25 in about a quarter of a second.
        volume = std::min(volume + time().deltaTime, _maxVolume);
        if (myAudioSource) myAudioSource->volume = volume;
        co_await NextFrame();
        // A fade-out that started meanwhile wins.
        if (isVolumeDowning) {
            isVolumeUping = false;
            co_return;
        }
    }
    isVolumeUping = false;
}

Routine GameBGM::VolumeDown(DelegatePlay delegatePlay) {
    // Leaves the list however the fade ends, also when stopped by name.
    struct Entry {
        std::vector<std::uint64_t>& list;
        std::uint64_t id;
        ~Entry() { std::erase(list, id); }
    } self{fadeOuts_, ++lastFadeOut_};
    fadeOuts_.push_back(self.id);
    if (isVolumeUping) {
        isVolumeUping = false;
        StopCoroutine("VolumeUp");
    }
    isVolumeDowning = true;
    while (volume > 0.0f) {
        volume = std::max(volume - time().deltaTime, 0.0f);
        if (myAudioSource) myAudioSource->volume = volume;
        co_await NextFrame();
        // A fade-in that started meanwhile wins: no stop, no callback.
        if (isVolumeUping) {
            isVolumeDowning = false;
            co_return;
        }
    }
    // With fade-outs 4 and 5 both listed, 5 leaves here and 4 makes the switch. The list cannot be
    // empty, as this routine's own id is still in it.
    if (fadeOuts_.front() != self.id) co_return;
    // Cleared before the callback, whose VolumeUp would otherwise see the flag and stop this
    // routine while it is still running.
    isVolumeDowning = false;
    if (isVolumeUping) co_return;
    Stop();
    if (delegatePlay) delegatePlay();
}

}  // namespace brim
