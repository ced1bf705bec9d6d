/*
 * Runs the in-house ad component through whole app starts against a real HTTP server on loopback,
 * checking what it asks for, what it caches and when its window appears. Start builds a fresh
 * scene around the fixture's store, settings and cache directory, so state that should survive a
 * restart does, while the scene itself does not. Settle then ticks frames until the window is up
 * or no work is left, and the tests read the component's fields, the recorded requests and the
 * opened links. The game state is a static shared by the whole process, so the fixture resets it
 * around each test.
 */
#include "game/ads/TavimoInternalADAndNotice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SqliteStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Texture.h"
#include "engine/ui/UITexture.h"
#include "game/ads/TavimoInternalADAndNoticeWindows.h"
#include "game/match/GameManager.h"
#include "game/match/OnlineSettings.h"
#include "tests/menus/OnlineTestKit.h"
#include "tests/server/ServerTestKit.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/TempDir.h"

namespace brim::testkit {
namespace {

// The in-house ad component as one start of the app meets it: a device (screen and
// language), a store that outlives the run, and the real server on loopback.
class InHouseAdTest : public ::testing::Test {
protected:
    // A server that failed to start stops the test here with its own error, before any run could
    // fail for a less obvious reason.
    void SetUp() override {
        ASSERT_TRUE(server.ready()) << server.error();
        store = SqliteStore::OpenInMemory(warnings);
        GameManager::gameState = GameState::StandBy;
        settings.serverUrl = server.url();
        settings.token = "test-token";
        settings.cacheDir = cache.path();
    }
    void TearDown() override { GameManager::gameState = GameState::StandBy; }

    // The parts live on the heap, so the plain pointers given to the scene stay good when a Run is
    // moved. The platform is declared before the scene and so outlives it.
    struct Run {
        std::unique_ptr<HeadlessPlatform> platform;
        std::unique_ptr<Scene> scene;
        std::unique_ptr<RecordingHttp> http;
        TavimoInternalADAndNotice* ads = nullptr;
    };
    // One start of the app. The window template is the smallest the component can fill.
    Run Start(int width, int height, const char* locale, bool skipFirstRun = false) {
        // Every service is provided before BuildScene, so the component finds a complete scene
        // when it starts. Calling Start again in one test acts as a restart, with the store, cache
        // directory and settings carried over.
        Run run;
        run.platform = std::make_unique<HeadlessPlatform>(width, height, locale);
        run.scene = std::make_unique<Scene>();
        run.http = std::make_unique<RecordingHttp>();
        Scene& s = *run.scene;
        s.Provide<Platform>(run.platform.get());
        s.Provide<KeyValueStore>(store.get());
        s.Provide<OnlineSettings>(&settings);
        s.Provide<UrlOpener>(&opener);
        run.http->Attach(s);
        s.BuildScene("ads", [&](Scene& b) {
            // The component is given this template to make its window from. The notice page starts
            // inactive because the first close is what switches over to it.
            GameObject& window = b.CreateTemplate("Window");
            auto& pages = window.AddComponent<TavimoInternalADAndNoticeWindows>();
            GameObject& ad = b.CreateObject("AdPage", &window);
            pages.adWindows = &ad;
            pages.adTexture = &ad.AddComponent<UITexture>();
            pages.adTexture->size = {800, 450};
            GameObject& notice = b.CreateObject("NoticePage", &window);
            notice.SetActive(false);
            pages.noticeWindows = &notice;
            pages.noticeTexture = &notice.AddComponent<UITexture>();
            pages.noticeTexture->size = {600, 600};
            GameObject& obj = b.CreateObject("TavimoInternalADAndNotice");
            run.ads = &obj.AddComponent<TavimoInternalADAndNotice>();
            run.ads->dontShowTavimoADForTheFirstTime = skipFirstRun;
            run.ads->windows_Template = &window;
        });
        return run;
    }
    // Frames until the window is up or the component has nothing left to do.
    static void Settle(Run& run) {
        run.scene->Tick(1.0 / 60.0);  // the component starts before its first frame
        TickUntil(*run.scene, [&] {
            // All four must be idle together, since the work passes from one to the next: the ask,
            // the picture loading, then the scheduled LoadSuccess. Watching only the HTTP count
            // could stop between two steps.
            return run.ads->windows || (run.http->pending() == 0 && !run.ads->IsRunning("GetAds_and_notice") &&
                                        !run.ads->IsRunning("LoadTextures") && !run.ads->IsInvoking("LoadSuccess"));
        });
    }
    TavimoInternalADAndNoticeWindows* Window(Run& run) {
        GameObject* w = run.ads->windows.get();
        return w ? w->GetComponent<TavimoInternalADAndNoticeWindows>() : nullptr;
    }

    LocalRankServer server{Storage::Sqlite};
    TempDir cache{"ads-cache"};
    std::ostringstream warnings;
    std::unique_ptr<SqliteStore> store;
    OnlineSettings settings;
    RecordingOpener opener;
};

TEST_F(InHouseAdTest, TheFieldsFollowTheScreensShapeAndTheDevicesLanguage) {
    struct Case {
        int width, height;
        const char* locale;
        const char* adImage;
        const char* adLink;
        const char* noticeImage;
        const char* noticeLink;
    };
    // The two rows change shape and language together: landscape with Chinese, portrait with
    // English. The ad picture follows the shape alone, while the notice picture and both links
    // follow the language.
    const Case cases[] = {
        {1280, 720, "zh-CN", "ad_landscape.png", "ad_zh.html", "notice_zh.png", "notice_zh.html"},
        {720, 1280, "en-GB", "ad_portrait.png", "ad_en.html", "notice_en.png", "notice_en.html"},
    };
    for (const Case& c : cases) {
        Run run = Start(c.width, c.height, c.locale);
        Settle(run);
        const std::string base = server.url("ads/");
        EXPECT_EQ(run.ads->isHorizontal, c.width > c.height);
        EXPECT_EQ(run.ads->_loadADTextureUrl, base + c.adImage) << c.locale;
        EXPECT_EQ(run.ads->_adUrl, base + c.adLink) << c.locale;
        EXPECT_EQ(run.ads->_loadNoticeTextureUrl, base + c.noticeImage) << c.locale;
        EXPECT_EQ(run.ads->_noticeUrl, base + c.noticeLink) << c.locale;
        ASSERT_NE(run.ads->_texture2D_AD, nullptr);
        // The address alone could be right while the wrong file was served, so the decoded
        // picture's own shape is compared with the screen's too.
        EXPECT_EQ(run.ads->_texture2D_AD->width > run.ads->_texture2D_AD->height, c.width > c.height);
        ASSERT_NE(run.ads->_texture2D_Notice, nullptr);
    }
}

TEST_F(InHouseAdTest, TheWindowShowsTheAdThenTheNoticeAndOpensTheirLinks) {
    Run run = Start(1280, 720, "en");
    Settle(run);
    TavimoInternalADAndNoticeWindows* window = Window(run);
    ASSERT_NE(window, nullptr) << "in stand-by the window comes up once the pictures are in";
    EXPECT_EQ(window->adTexture->mainTexture, run.ads->_texture2D_AD);
    // Exact equality of floats holds here: 480/270 and the template's 800/450 are both 16/9, and
    // each division rounds to the same float.
    EXPECT_EQ(window->adTexture->size.x / window->adTexture->size.y, 480.0f / 270.0f) << "fitted, shape kept";
    window->OpenADUrl();
    window->OpenNoticeUrl();
    EXPECT_EQ(opener.opened, (std::vector<std::string>{run.ads->_adUrl, run.ads->_noticeUrl}));

    // The same call does two jobs in turn: the first close swaps the ad page for the notice page,
    // the second removes the window. The tick lets that removal take effect before the pointer is
    // read.
    window->CloseWindows();
    EXPECT_FALSE(window->adWindows->activeSelf());
    EXPECT_TRUE(window->noticeWindows->activeSelf());
    window->CloseWindows();
    run.scene->Tick(1.0 / 60.0);
    EXPECT_EQ(run.ads->windows.get(), nullptr) << "the second close removes the window";
}

// LoadSuccess must keep rescheduling itself while a match runs. The 180 frames are three seconds
// with no window; after the change to stand-by, 61 frames, just over one second, must be enough
// for the next try to show it.
TEST_F(InHouseAdTest, PicturesThatArriveDuringAMatchWaitForStandBy) {
    GameManager::gameState = GameState::Start;
    Run run = Start(1280, 720, "en");
    TickUntil(*run.scene, [&] { return run.ads->IsInvoking("LoadSuccess"); });
    for (int i = 0; i < 180; ++i) run.scene->Tick(1.0 / 60.0);
    EXPECT_EQ(Window(run), nullptr);
    GameManager::gameState = GameState::StandBy;
    for (int i = 0; i < 61; ++i) run.scene->Tick(1.0 / 60.0);
    EXPECT_NE(Window(run), nullptr);
}

// The first flagged run only leaves HDTVAD at 1 in the store. The second run reads it from the
// same store and goes ahead, so losing the store between starts would silence the ads each time.
TEST_F(InHouseAdTest, WithTheFirstRunFlagTheFirstRunAsksNothingAndTheSecondAsks) {
    {
        Run first = Start(1280, 720, "en", true);
        Settle(first);
        EXPECT_TRUE(first.http->sent.empty());
        EXPECT_EQ(store->GetInt("HDTVAD"), 1);
    }
    Run second = Start(1280, 720, "en", true);
    Settle(second);
    EXPECT_EQ(second.http->sent.size(), 3u) << "the ask and both pictures";

    Run unflagged = Start(1280, 720, "en", false);
    Settle(unflagged);
    EXPECT_FALSE(unflagged.http->sent.empty()) << "without the flag every run asks";
}

TEST_F(InHouseAdTest, CachedPicturesAreReusedUntilTheAnswerNamesOthers) {
    ScriptedServer odd;
    // The scripted server replaces the real one before the first Start, so each request in this
    // test gets the prepared answers.
    settings.serverUrl = odd.url();
    std::string png;
    {
        std::ifstream in(ServerAdsDir() / "notice_en.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    odd.Serve(png);
    // Builds a reply of nine fields split by "|". Both ad picture fields hold the same address, as
    // do both notice picture fields, so the screen's shape and the language cannot change which
    // files are fetched.
    auto answer = [&](const std::string& ad) {
        return odd.url(ad) + "|" + odd.url(ad) + "||l|l|" + odd.url("n.png") + "|l|" + odd.url("n.png") + "|l";
    };
    auto downloads = [](const Run& run) {
        int n = 0;
        // The ask is sent with form fields and a picture download without them, so an empty form
        // marks a download.
        for (const auto& s : run.http->sent) n += s.form.empty() ? 1 : 0;
        return n;
    };
    odd.Answer(answer("a.png"));
    Run first = Start(1280, 720, "en");
    Settle(first);
    EXPECT_EQ(downloads(first), 2);
    Run again = Start(1280, 720, "en");
    Settle(again);
    EXPECT_EQ(downloads(again), 0) << "both pictures come from the cache";
    ASSERT_NE(again.ads->_texture2D_AD, nullptr);
    // Only the ad's address changes from a.png to b.png; n.png stays and must come from the cache.
    // The served bytes are the same throughout, so the address, not the content, is what makes a
    // picture new.
    odd.Answer(answer("b.png"));
    Run changed = Start(1280, 720, "en");
    Settle(changed);
    EXPECT_EQ(downloads(changed), 1) << "only the picture whose address changed";

    // Broken answers and pictures end the run's sequence quietly.
    odd.Answer("only|four|fields|here");
    Run short_ = Start(1280, 720, "en");
    Settle(short_);
    EXPECT_EQ(downloads(short_), 0);
    EXPECT_EQ(Window(short_), nullptr);
    // A new address is needed here, because a cached one would never fetch the unreadable bytes.
    // The ad texture must stay null, and no window may open even though the notice picture is
    // already cached.
    odd.Answer(answer("c.png"));
    odd.Serve("not a picture");
    Run broken = Start(1280, 720, "en");
    Settle(broken);
    EXPECT_EQ(broken.ads->_texture2D_AD, nullptr);
    EXPECT_EQ(Window(broken), nullptr);
}

}  // namespace
}  // namespace brim::testkit
