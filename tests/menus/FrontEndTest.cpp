/*
 * Runs the menus, options, first-start language and render size code in scenes on a headless
 * platform, and checks what reaches the screen, the store and the sound and render settings. Tests
 * on FrontEnd act through taps and keys; fixtures that need a certain past fill stored or platform
 * in their constructor, or add to PrepareStore, so that it is there at start-up. The render size
 * tests build small scenes of their own and clear the static scaleWidth and scaleHeight around
 * each case, because these carry over from one scene to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "game/audio/GameBGM.h"
#include "game/menus/ChooseSystemLanguage.h"
#include "game/menus/GameOptions.h"
#include "game/menus/GameOptionsMenu.h"
#include "game/menus/GameResolutionSetting.h"
#include "tests/menus/FrontEndTestKit.h"

namespace brim::matchkit {
namespace {

// What a start finds in the store, and what it must make of it.
struct StoredOptions {
    const char* name;
    // Keys and numbers left by an earlier run. An empty list is a first start, where music and
    // shadows are both expected to be on.
    std::vector<std::pair<std::string, int>> stored;
    bool musicOn, shadowsOn;
};

class OptionsAtStart : public FrontEnd, public ::testing::WithParamInterface<StoredOptions> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam may be used
    // here, and stored is filled before SetUp runs.
    OptionsAtStart() { stored = GetParam().stored; }
};

TEST_P(OptionsAtStart, StoredMusicAndShadowKeysAreReadAndAppliedAtStart) {
    const StoredOptions& c = GetParam();
    Frame();
    // Each option has to agree with all that follows from it: the static value, the sound or
    // render setting it drives and the look of its switch. Otherwise the switch would show the
    // player something other than what is in force.
    EXPECT_EQ(GameOptions::_bgm, c.musicOn ? 1 : 0);
    EXPECT_EQ(GameOptions::_shadow, c.shadowsOn ? 1 : 0);
    EXPECT_EQ(Music().isPlaying(), c.musicOn);
    EXPECT_EQ(renderSettings.shadows, c.shadowsOn);
    EXPECT_EQ(optionsMenu->qualityLevel,
              c.shadowsOn ? GameOptionsMenu::ShadowsQualityLevel : GameOptionsMenu::NoShadowsQualityLevel);
    EXPECT_EQ(SwitchLook("BGMButton"), c.musicOn ? "Toggle_On" : "Toggle_Off");
    EXPECT_EQ(SwitchLook("ShadowButton"), c.shadowsOn ? "Toggle_On" : "Toggle_Off");
    if (c.musicOn) {
        // The menu piece fades in toward half volume.
        RunFor(0.25);
        EXPECT_GT(Music().volume, 0.1f);
        EXPECT_LE(Music().volume, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsAtStart,
    ::testing::Values(StoredOptions{"FirstStart", {}, true, true},
                      StoredOptions{"MusicOff", {{"BGM", 0}, {"Shadow", 1}}, false, true},
                      StoredOptions{"ShadowsOff", {{"BGM", 1}, {"Shadow", 0}}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontEnd, TheOptionTogglesActAtOnceAndAreStored) {
    Frame();
    Tap(mainMenu->gameObject(), "TopRight/OptionsButton");
    ASSERT_TRUE(optionsMenu->gameObject().activeInHierarchy());
    EXPECT_FALSE(mainMenu->gameObject().activeInHierarchy()) << "the menu's controls are out of reach";

    GameObject& options = optionsMenu->gameObject();
    Tap(options, "BGMButton");
    EXPECT_FALSE(Music().isPlaying());
    // 0 is a real stored value here, so the default is -1: a key that was never written cannot
    // pass for "off".
    EXPECT_EQ(store->GetInt("BGM", -1), 0);
    EXPECT_EQ(SwitchLook("BGMButton"), "Toggle_Off");
    // A match start does not bring the music back while it is off.
    gm->gameBGM = &*scene.Find("GameBGM")->GetComponent<GameBGM>();
    gm->gameBGM->PlayGameBGM();
    EXPECT_FALSE(Music().isPlaying());
    Tap(options, "BGMButton");
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(store->GetInt("BGM", -1), 1);

    Tap(options, "ShadowButton");
    EXPECT_FALSE(renderSettings.shadows);
    EXPECT_EQ(store->GetInt("Shadow", -1), 0);
    Tap(options, "ShadowButton");
    EXPECT_TRUE(renderSettings.shadows);
    EXPECT_EQ(store->GetInt("Shadow", -1), 1);

    Tap(options, "BackButton");
    EXPECT_FALSE(options.activeInHierarchy());
    EXPECT_TRUE(mainMenu->gameObject().activeInHierarchy());
}

TEST_F(FrontEnd, TheRatingControlIsOfferedOnlyWhereItDoesSomething) {
    Frame();
    int jumps = 0;
    optionsMenu->jumpToGP = [&] { ++jumps; };
    // Called directly, because the control that leads here is hidden on this platform; the counter
    // shows whether the jump was taken all the same.
    optionsMenu->GameRating();
    EXPECT_EQ(jumps, 0) << "not on a desktop";
    EXPECT_FALSE(optionsMenu->ratingButton->activeSelf());
}

TEST_F(FrontEnd, TheLanguageSwitchChangesEveryShownText) {
    Frame();
    Tap(mainMenu->gameObject(), "TopRight/OptionsButton");
    // Every keyed label in the UI, shown or hidden, and its English text.
    std::vector<std::pair<Label*, std::string>> labels;
    for (Label* l : ui->gameObject().GetComponentsInChildren<Label>(true))
        if (!l->key.empty() && Localization::Get(l->key) != l->key) labels.emplace_back(l, l->text);
    // Labels whose lookup gives back the key itself were left out above, having no translation to
    // compare. With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(labels.empty());

    Tap(optionsMenu->gameObject(), "LanguageButton");
    ASSERT_EQ(Localization::language(), Localization::kChinese);
    EXPECT_EQ(store->GetString("Language"), Localization::kChinese);
    Frame();
    for (const auto& [label, english] : labels) {
        // Labels on hidden screens are passed over. The menu's title is checked further down, once
        // the back control has brought it into view.
        if (!label->gameObject().activeInHierarchy()) continue;
        EXPECT_EQ(label->text, Localization::Get(label->key)) << label->key;
        EXPECT_NE(label->text, english) << label->key << " still reads the same";
    }
    Tap(optionsMenu->gameObject(), "BackButton");
    EXPECT_EQ(mainMenu->Text_Name->text, "布林豪");
    // The same control pressed again must lead back to English.
    Tap(mainMenu->gameObject(), "TopRight/OptionsButton");
    Tap(optionsMenu->gameObject(), "LanguageButton");
    EXPECT_EQ(Localization::language(), Localization::kEnglish);
}

// The device's language and what the store says about an earlier choice.
struct LanguageCase {
    const char* name;
    const char* locale;
    // SetLanguageOnce at 1 says that the device's language was already considered in an earlier
    // run.
    std::vector<std::pair<std::string, int>> stored;
    const char* storedLanguage;  // null: none stored
    const char* expected;
    const char* title;
};

class FirstLanguage : public FrontEnd, public ::testing::WithParamInterface<LanguageCase> {
protected:
    FirstLanguage() {
        // The locale is given when the platform is constructed, so the platform is replaced as a
        // whole, and before SetUp runs.
        platform = HeadlessPlatform(1280, 720, GetParam().locale);
        stored = GetParam().stored;
    }
    void PrepareStore(KeyValueStore& s) override {
        FrontEnd::PrepareStore(s);
        if (GetParam().storedLanguage) {
            s.SetString(Localization::kStoreKey, GetParam().storedLanguage);
            // Comes after the write, so the language is already in the store when Localization is
            // handed it.
            Localization::AttachStore(&s);
        }
    }
};

TEST_P(FirstLanguage, TheDeviceLanguageIsTakenOnlyTheFirstTime) {
    const LanguageCase& c = GetParam();
    Frame();
    EXPECT_EQ(Localization::language(), c.expected);
    // The mark must be 1 in each case, whether it was set just now or before; it is what keeps a
    // later start from overriding the player's choice.
    EXPECT_EQ(store->GetInt(ChooseSystemLanguage::SetLanguageOnceKey, 0), 1);
    EXPECT_EQ(mainMenu->Text_Name->text, c.title);
}

// Both Chinese locales lead to the one Chinese setting, and a language the game lacks, such as
// fr-FR, falls back to English. In the last case the stored choice wins, so a zh-CN device stays
// in English.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstLanguage,
    ::testing::Values(
        LanguageCase{"ChineseDevice", "zh-CN", {}, nullptr, Localization::kChinese, "布林豪"},
        LanguageCase{"TraditionalChineseDevice", "zh-TW", {}, nullptr, Localization::kChinese, "布林豪"},
        LanguageCase{"EnglishDevice", "en-GB", {}, nullptr, Localization::kEnglish, "Brimhaul"},
        LanguageCase{"OtherDevice", "fr-FR", {}, nullptr, Localization::kEnglish, "Brimhaul"},
        LanguageCase{"ChosenBeforeOnAChineseDevice", "zh-CN", {{"SetLanguageOnce", 1}}, Localization::kEnglish,
                     Localization::kEnglish, "Brimhaul"}),
    [](const auto& info) { return std::string(info.param.name); });

// A display size and the render size the first and the second scene load give it.
struct ResolutionCase {
    int width, height;
    int firstWidth, firstHeight;
    // No second height is listed, because the height must be the same at both loads.
    int secondWidth;
};

class Resolution : public ::testing::TestWithParam<ResolutionCase> {
protected:
    // These statics outlive a scene. Without the reset a case would start from the size the one
    // before it left, and the results would depend on the order of the tests.
    void SetUp() override { GameResolutionSetting::scaleWidth = GameResolutionSetting::scaleHeight = 0; }
    void TearDown() override { SetUp(); }
};

TEST_P(Resolution, LargeDisplaysRenderAt720LinesAlternatingTheWidthEachLoad) {
    const ResolutionCase& c = GetParam();
    HeadlessPlatform platform(c.width, c.height);
    // Each load gets a new scene but keeps the platform and the statics, so the second load meets
    // a platform whose render size the first may already have changed.
    for (int load = 0; load < 2; ++load) {
        Scene scene;
        scene.Provide<Platform>(&platform);
        scene.BuildScene("Load", [](Scene& s) { s.CreateObject("Settings").AddComponent<GameResolutionSetting>(); });
        scene.Tick(1.0 / 60.0);
        SCOPED_TRACE(load);
        EXPECT_EQ(platform.screenWidth(), load == 0 ? c.firstWidth : c.secondWidth);
        EXPECT_EQ(platform.screenHeight(), c.firstHeight);
        EXPECT_EQ(platform.drawableWidth(), c.width) << "the window keeps its size";
    }
}

// The sizes keep the display's shape: 2340 / 1080 * 720 = 1560 and 2960 / 1440 * 720 = 1480. At
// 720 lines a 4:3 picture would be only 960 wide, so 2048 by 1536 is expected at 1280 wide and
// 1280 * 3 / 4 = 960 lines. The first load adds one to the width and the second takes it off
// again, while the last two displays keep their own size.
INSTANTIATE_TEST_SUITE_P(Cases, Resolution,
                         ::testing::Values(ResolutionCase{2560, 1440, 1281, 720, 1280},  // 16:9
                                           ResolutionCase{2960, 1440, 1481, 720, 1480},  // r = 2.06
                                           ResolutionCase{2340, 1080, 1561, 720, 1560},  // a long phone
                                           ResolutionCase{2048, 1536, 1281, 960, 1280},  // 4:3
                                           ResolutionCase{1280, 720, 1280, 720, 1280},   // no bigger than 1280
                                           ResolutionCase{800, 480, 800, 480, 800}));

TEST(ResolutionResize, AResizedWindowStartsOverFromItsNewSize) {
    GameResolutionSetting::scaleWidth = GameResolutionSetting::scaleHeight = 0;
    HeadlessPlatform platform(2560, 1440);
    Scene scene;
    scene.Provide<Platform>(&platform);
    scene.BuildScene("Load", [](Scene& s) { s.CreateObject("Settings").AddComponent<GameResolutionSetting>(); });
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(platform.screenWidth(), 1281);
    platform.Resize(1000, 1600);  // a portrait window
    platform.PumpEvents();
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(platform.screenWidth(), 1000) << "narrower than 1280: its own size";
    EXPECT_EQ(platform.screenHeight(), 1600);
    // A plain TEST has no fixture to clean up after it, so the statics are cleared by hand for the
    // tests that follow.
    GameResolutionSetting::scaleWidth = GameResolutionSetting::scaleHeight = 0;
}

// A display that changed between two scene loads (a new window, or one resized while no
// scene of this kind ran): the second load works the size out for the display it finds.
struct DisplayChangeCase {
    const char* name;
    int width, height;        // the first load's display
    int newWidth, newHeight;  // the second load's
    int secondWidth, secondHeight;
};

class ResolutionAcrossLoads : public ::testing::TestWithParam<DisplayChangeCase> {
protected:
    void SetUp() override { GameResolutionSetting::scaleWidth = GameResolutionSetting::scaleHeight = 0; }
    void TearDown() override { SetUp(); }
};

TEST_P(ResolutionAcrossLoads, ASceneLoadedOnAnotherDisplayWorksItsSizeOutAgain) {
    const DisplayChangeCase& c = GetParam();
    for (int load = 0; load < 2; ++load) {
        // A new platform for each load, so only the statics carry anything over.
        HeadlessPlatform platform(load == 0 ? c.width : c.newWidth, load == 0 ? c.height : c.newHeight);
        Scene scene;
        scene.Provide<Platform>(&platform);
        scene.BuildScene("Load", [](Scene& s) { s.CreateObject("Settings").AddComponent<GameResolutionSetting>(); });
        scene.Tick(1.0 / 60.0);
        // The first load is here to fill the statics; what it gives on these displays is checked
        // by the Resolution cases.
        if (load == 0) continue;
        EXPECT_EQ(platform.screenWidth(), c.secondWidth);
        EXPECT_EQ(platform.screenHeight(), c.secondHeight);
    }
}

// A kept size is reused only where it still fits. The 1560 of the long phone suits neither the
// portrait window nor the 16:9 display, so 2560 by 1440 starts again at 1281, as on a first load.
// From 2560 by 1440 to 1920 by 1080 the shape stays, so the kept 1281 moves on to 1280.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolutionAcrossLoads,
    ::testing::Values(DisplayChangeCase{"LongPhoneThenPortrait", 2340, 1080, 720, 1280, 720, 1280},
                      DisplayChangeCase{"LongPhoneThen16By9", 2340, 1080, 2560, 1440, 1281, 720},
                      DisplayChangeCase{"SameShapeButSmallerThanTheKeptWidth", 2560, 1440, 1280, 720, 1280, 720},
                      // Same shape and still larger: the kept size goes on alternating.
                      DisplayChangeCase{"SameShapeAndLarger", 2560, 1440, 1920, 1080, 1280, 720},
                      DisplayChangeCase{"FourByThreeKeepsAlternating", 2048, 1536, 2048, 1536, 1280, 960}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontEnd, TheRankListControlOpensTheRankScreenAndEscapeComesBack) {
    Frame();
    Tap(mainMenu->gameObject(), "Left/LeaderboardButton");
    GameObject* screen = scene.Find("GameLeaderboardMenu");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->activeInHierarchy());
    EXPECT_TRUE(screen->transform().Find("TotalSurviveCount")->gameObject().activeSelf()) << "opens on total wins";
    Press(Key::Escape);
    EXPECT_FALSE(screen->activeInHierarchy());
    EXPECT_TRUE(mainMenu->gameObject().activeInHierarchy());
    // Controls show once their screens are wired.
    EXPECT_TRUE(mainMenu->giftButton->activeSelf());
    EXPECT_TRUE(mainMenu->rateButton->activeSelf());
    EXPECT_TRUE(mainMenu->tutorialButton->activeSelf());
}

TEST_F(FrontEnd, KeysStartPauseResumeAndContinueOnlyTheScreenOnTop) {
    Press(Key::Return);
    EXPECT_EQ(GameManager::gameState, GameState::StandBy) << "no start before the map is ready";
    // Just over a second, after which the start control must be there.
    RunFor(1.1);
    ASSERT_TRUE(mainMenu->StartGameButtonShown());
    Tap(mainMenu->gameObject(), "TopRight/OptionsButton");
    Press(Key::Return);
    EXPECT_EQ(GameManager::gameState, GameState::StandBy) << "the options screen is on top";
    // Escape closes the options screen, which leaves the main menu on top for the key after it.
    Press(Key::Escape);
    Press(Key::Space);
    ASSERT_EQ(GameManager::gameState, GameState::Start);
    Press(Key::P);
    EXPECT_EQ(GameManager::gameState, GameState::Pause);
    Press(Key::P);
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    // P works both ways; Escape and Return are tried as a second pair, one to pause and one to go
    // on.
    Press(Key::Escape);
    EXPECT_EQ(GameManager::gameState, GameState::Pause);
    Press(Key::Return);
    EXPECT_EQ(GameManager::gameState, GameState::Start);
    driver.PlayerCarDies();
    // Waits for the screen itself, since the time from the car's death to the game-over screen is
    // not what is tested.
    ASSERT_TRUE(Until([&] { return Shown("GameOverMenu"); }).happened);
    Press(Key::Return);
    EXPECT_EQ(GameManager::gameState, GameState::StandBy);
}

TEST_F(FrontEnd, ThePortraitWindowShrinksTheUiToKeepTheMenuApart) {
    ui->SetScreenSizeOverride({720, 1280});
    Frames(2);
    // At least 1000 units across 720 pixels means a scale of 0.72 or less.
    EXPECT_GE(ui->VirtualSize().x, 1000.0f);
    RunFor(1.1);
    // No two of the menu's shown controls overlap, and all of them are on screen.
    std::vector<Widget*> controls;
    for (Button* b : mainMenu->gameObject().GetComponentsInChildren<Button>())
        if (b->gameObject().activeInHierarchy()) controls.push_back(b->widget());
    // Three controls give three pairs, so the overlap check below has something to compare.
    ASSERT_GE(controls.size(), 3u);
    // UI coordinates have their origin at the centre of the screen, so the edges lie half the size
    // away on either side.
    const Vector2 half = ui->VirtualSize() * 0.5f;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        Vector2 a[4];
        controls[i]->UICorners(a);
        // Corner 0 supplies the left and lower edges and corner 2, opposite it, the right and
        // upper ones.
        EXPECT_GE(a[0].x, -half.x);
        EXPECT_LE(a[2].x, half.x);
        // Starting at i + 1 compares each pair once and no control with itself.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            Vector2 b[4];
            controls[j]->UICorners(b);
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching edges count as apart: one ending at x 100 and one starting at x 100
            // do not overlap.
            const bool apart = a[2].x <= b[0].x || b[2].x <= a[0].x || a[2].y <= b[0].y || b[2].y <= a[0].y;
            EXPECT_TRUE(apart) << controls[i]->gameObject().name << " overlaps " << controls[j]->gameObject().name;
        }
    }
}

}  // namespace
}  // namespace brim::matchkit
