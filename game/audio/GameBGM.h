#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/match/MatchServices.h"

namespace brim {

// The background music on one looping source: the menu piece in stand-by, the match piece
// in a match, each change fading the old one out and the new one in. Fades move the volume
// by the frame time, one step a frame, so they stand still while the game is paused.
class GameBGM : public Behaviour<GameBGM>, public GameBGMApi {
public:
    using DelegatePlay = std::function<void()>;

    Ref<AudioSource> myAudioSource;
    AudioClip menuBGM;
    AudioClip gameBGM;
    float maxVolume = 1.0f;
    float volume = 0.0f;
    bool isVolumeUping = false;
    bool isVolumeDowning = false;
    // The options' music switch (1 on). Wired by the scene to the options' stored value;
    // unset means on.
    std::function<int()> musicOption;

    void PlayMenuBGM() override;
    void PlayGameBGM() override;
    // Music switched back on: the current piece again from its beginning.
    void Play();
    void Stop();
    void SwitchBGM(DelegatePlay delegatePlay);
    Routine VolumeUp(float _maxVolume);
    Routine VolumeDown(DelegatePlay delegatePlay);

private:
    bool MusicOn() const { return !musicOption || musicOption() == 1; }
    void PlayPiece(const AudioClip& piece, float pieceVolume, void (GameBGM::*again)());

    // Running fade-outs, oldest first: when two lower the volume together, the older one
    // switches, whichever of them the frame happens to resume first.
    std::vector<std::uint64_t> fadeOuts_;
    std::uint64_t lastFadeOut_ = 0;
};

}  // namespace brim
