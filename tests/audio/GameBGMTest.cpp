/*
 * Steps a GameBGM and its AudioSource through a scene frame by frame and checks which piece plays
 * and how loud. Each test builds its own Music, calls the play methods or Stop on it, then
 * advances time with Frames, which is what lets a fade go on. Volume moves by one frame time per
 * step, and the first step is taken inside the play call itself. A switch between pieces is a
 * fade-out to 0 followed by a fade-in, with isVolumeDowning and isVolumeUping telling which half
 * is under way.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "game/audio/GameBGM.h"
#include "tests/audio/AudioTestKit.h"

namespace brim {
namespace {

using audiotest::kFrame;
using audiotest::Tone;

// The scene's music object: the player and its looping source, two long pieces.
struct Music : audiotest::AudioScene {
    Music() {
        GameObject& obj = scene.CreateObject("GameBGM");
        source = &obj.AddComponent<AudioSource>();
        source->spatial = false;
        bgm = &obj.AddComponent<GameBGM>();
        bgm->myAudioSource = source;
        bgm->menuBGM = Tone("menu", 30.0);
        bgm->gameBGM = Tone("game", 30.0);
    }
    // Starts `piece` from silence and lets its fade-in finish.
    void Settle(void (GameBGM::*piece)()) {
        (bgm->*piece)();
        // The longer fade-in, to 0.5, takes 8 steps, so 20 frames leave a margin.
        Frames(20);
    }
    // The word "silence" stands for a stopped source; no clip here may take that name, or the two
    // could not be told apart.
    std::string playing() const { return source->isPlaying() ? source->clip.name() : "silence"; }
    AudioSource* source;
    GameBGM* bgm;
};

TEST(GameBGMTest, MenuMusicFromSilenceStartsAtOnceWithAHalfSecondFadeIn) {
    Music m;
    m.bgm->PlayMenuBGM();
    // No frame has run yet, so the clip, the loop flag and the target volume must all be set by
    // the call itself.
    EXPECT_EQ(m.playing(), "menu");
    EXPECT_TRUE(m.source->loop);
    EXPECT_FLOAT_EQ(m.bgm->maxVolume, 0.5f);
    // One step of the frame time at once, then one per frame: 8 steps to 0.5.
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(m.source->volume, float(kFrame * (k + 1)));
        // The flag is still up at the last k, where the volume is already 0.5; it falls on the
        // frame after.
        EXPECT_TRUE(m.bgm->isVolumeUping);
        m.Frames(1);
    }
    EXPECT_FLOAT_EQ(m.source->volume, 0.5f);
    EXPECT_FALSE(m.bgm->isVolumeUping);
    m.Frames(10);
    EXPECT_FLOAT_EQ(m.source->volume, 0.5f);
}

TEST(GameBGMTest, SwitchingFadesTheOldPieceOutThenTheNewOneIn) {
    struct Case {
        const char* name;
        void (GameBGM::*from)();
        void (GameBGM::*to)();
        const char *oldPiece, *newPiece;
        float fromVolume, toVolume;
    };
    const Case cases[] = {
        {"menu to match", &GameBGM::PlayMenuBGM, &GameBGM::PlayGameBGM, "menu", "game", 0.5f, 0.25f},
        {"match to menu", &GameBGM::PlayGameBGM, &GameBGM::PlayMenuBGM, "game", "menu", 0.25f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Music m;
        m.Settle(c.from);
        ASSERT_FLOAT_EQ(m.source->volume, c.fromVolume);
        (m.bgm->*c.to)();
        // Fade-out: volume/frame-time steps, the old piece playing throughout.
        const int out = int(c.fromVolume / kFrame);
        // Eight steps to 0.5 make a step 0.0625, so the counts are 8 and 4: menu to match fades
        // out over 8 steps and in over 4.
        const int in = int(c.toVolume / kFrame);
        for (int k = 0; k < out; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(m.playing(), c.oldPiece);
            EXPECT_TRUE(m.bgm->isVolumeDowning);
            EXPECT_FLOAT_EQ(m.source->volume, c.fromVolume - float(kFrame * (k + 1)));
            m.Frames(1);
        }
        // Fade-in of the new piece, starting the frame after the old one reached 0.
        for (int k = 0; k < in; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(m.playing(), c.newPiece);
            EXPECT_FALSE(m.bgm->isVolumeDowning);
            EXPECT_TRUE(m.bgm->isVolumeUping);
            EXPECT_FLOAT_EQ(m.source->volume, float(kFrame * (k + 1)));
            m.Frames(1);
        }
        EXPECT_FLOAT_EQ(m.source->volume, c.toVolume);
        EXPECT_FLOAT_EQ(m.bgm->maxVolume, c.toVolume);
        EXPECT_FALSE(m.bgm->isVolumeUping);
        EXPECT_EQ(m.playing(), c.newPiece);
    }
}

TEST(GameBGMTest, FadesStandStillWhileTheGameIsPaused) {
    Music m;
    m.Settle(&GameBGM::PlayMenuBGM);
    m.bgm->PlayGameBGM();
    m.Frames(2);
    // The call and two frames took three steps off 0.5, which leaves 0.3125 here.
    const float held = m.source->volume;
    m.scene.time().timeScale = 0.0f;
    m.Frames(30);
    EXPECT_FLOAT_EQ(m.source->volume, held);
    EXPECT_EQ(m.playing(), "menu");
    m.scene.time().timeScale = 1.0f;
    // Five more steps reach 0 and the sixth frame starts the new piece, so 20 frames are enough.
    m.Frames(20);
    EXPECT_EQ(m.playing(), "game");
}

TEST(GameBGMTest, TwoSwitchesDuringOneFadeOutPlayTheFirstRequest) {
    Music m;
    m.Settle(&GameBGM::PlayMenuBGM);
    m.bgm->PlayGameBGM();
    m.Frames(1);
    m.bgm->PlayMenuBGM();  // still fading out: a second fade-out joins in
    m.Frames(30);
    EXPECT_EQ(m.playing(), "game");
    // 0.25 is the match piece's level, not the 0.5 of the menu request that came later.
    EXPECT_FLOAT_EQ(m.source->volume, 0.25f);
    EXPECT_FALSE(m.bgm->isVolumeDowning);
    EXPECT_FALSE(m.bgm->isVolumeUping);
}

TEST(GameBGMTest, MusicSwitchedOffPlaysNothing) {
    Music m;
    int option = 0;
    // The lambda captures by reference, so setting option to 1 below reaches the music object
    // without wiring it again.
    m.bgm->musicOption = [&] { return option; };
    for (auto op : {&GameBGM::PlayMenuBGM, &GameBGM::PlayGameBGM, &GameBGM::Play}) {
        (m.bgm->*op)();
        m.Frames(10);
        EXPECT_EQ(m.playing(), "silence");
        EXPECT_FLOAT_EQ(m.bgm->volume, 0.0f);
    }
    option = 1;
    m.bgm->PlayGameBGM();
    EXPECT_EQ(m.playing(), "game");
}

TEST(GameBGMTest, StopKeepsVolumesAndPlayResumesTheCurrentPiece) {
    Music m;
    m.Settle(&GameBGM::PlayGameBGM);
    m.bgm->Stop();
    EXPECT_EQ(m.playing(), "silence");
    EXPECT_FLOAT_EQ(m.source->volume, 0.25f);
    m.Frames(5);

    // The source still has its volume: no fade, straight back to it.
    m.bgm->Play();
    EXPECT_EQ(m.playing(), "game");
    EXPECT_FALSE(m.bgm->isVolumeUping);
    EXPECT_FLOAT_EQ(m.bgm->volume, 0.25f);

    // From a silent source it fades in toward the piece's volume.
    m.bgm->Stop();
    // Stop leaves both volumes as they were, so the silent start has to be made by hand.
    m.source->volume = 0.0f;
    m.bgm->volume = 0.0f;
    m.bgm->Play();
    EXPECT_TRUE(m.bgm->isVolumeUping);
    m.Frames(10);
    EXPECT_FLOAT_EQ(m.source->volume, 0.25f);
    EXPECT_EQ(m.playing(), "game");
}

}  // namespace
}  // namespace brim
