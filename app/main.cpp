#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#ifdef __EMSCRIPTEN__
#include "app/PageState.h"
#endif
#include "engine/core/ContentError.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AssetsDir.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/FetchHttpClient.h"
#else
#include "engine/platform/CurlHttpClient.h"
#endif
#include "engine/platform/SaveFolderLock.h"
#include "engine/platform/WindowSystemWatch.h"
#include "engine/platform/SqliteStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Display.h"
#include "engine/ui/Localization.h"
#include "game/ads/PublisherServices.h"
#include "game/match/Autopilot.h"
#include "game/match/MatchSummary.h"
#include "game/match/OnlineSettings.h"
#include "game/scene/GameScene.h"
#include "game/scene/TestGroundScene.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// Set once the run can end cleanly; called when the X connection is gone, from inside
// Xlib, which would otherwise end the process with nothing saved.
std::function<int()> endWithoutWindow;

void OnWindowSystemLost() {
    const int status = endWithoutWindow ? endWithoutWindow() : 1;
    std::fflush(stdout);
    std::_Exit(status);
}

// The first Ctrl-C or SIGTERM ends the run cleanly (the store is flushed); a second
// one, with the handler reset, kills a run that is stuck.
void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The content folder for this run; false, having said why, when there is none.
bool ChooseAssets(const brim::AppOptions& options) {
    if (options.assetsDir) brim::AssetsDir::Use(options.assetsDir->string());
    const std::string& root = brim::AssetsDir::Root();
    std::error_code ec;
    if (!root.empty() && std::filesystem::is_directory(root, ec)) return true;
    if (root.empty()) {
        std::cerr << "brimhaul: cannot find the game's content (looked in " << brim::AssetsDir::SearchedPlaces()
                  << "); name its folder with --assets DIR or " << brim::AssetsDir::kEnvironment << "\n";
    } else {
        std::cerr << "brimhaul: " << brim::AssetsDir::kEnvironment << "=" << root << " is not a directory\n";
    }
    return false;
}

// A picture that could never be written is refused before the run rather than after it.
bool ScreenshotPathUsable(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (std::filesystem::is_directory(file, ec)) why = file.string() + " is a directory";
    else if (!std::filesystem::is_directory(folder, ec)) why = "no folder " + folder.string();
    return why.empty();
}

std::unique_ptr<brim::SqliteStore> OpenStore(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) {
        brim::Log::Warning("no home directory to keep save data in; this run keeps it in memory only");
    } else if (auto store = brim::SqliteStore::Open(dataDir / "brimhaul.db", std::cerr)) {
        return store;
    } else {
        brim::Log::Warning("save data in " + dataDir.string() + " cannot be used; this run keeps it in memory only");
    }
    return brim::SqliteStore::OpenInMemory(std::cerr);
}

// F12: the frame as a PNG under the save data's screenshots/ folder, never over an older one.
void SaveScreenshot(brim::Display& screen, const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return;
    const std::filesystem::path folder = dataDir / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path file;
    for (int n = 1; file.empty() || std::filesystem::exists(file, ec); ++n)
        file = folder / ("brimhaul-" + std::to_string(n) + ".png");
    if (screen.renderer().SaveNextFrame(file.string())) std::cout << "brimhaul: screenshot " << file.string() << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    const brim::ParsedCommandLine parsed = brim::ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    std::cout << parsed.out << std::flush;
    std::cerr << parsed.err << std::flush;
    if (!parsed.options) return parsed.exitCode;
    const brim::AppOptions& options = *parsed.options;
    if (!ChooseAssets(options)) return brim::kContentExitCode;
    if (std::string why; options.screenshot && !ScreenshotPathUsable(*options.screenshot, why)) {
        std::cerr << "brimhaul: cannot write the screenshot: " << why << "\n";
        return 1;
    }

    // Before the store opens, so a stop request at any later point still flushes it.
    InstallStopHandlers();


    std::uint64_t seed = 0;
    if (options.seed) {
        seed = *options.seed;
        brim::Random::Seed(seed);
    } else {
        seed = brim::Random::SeedFromEntropy();
    }

    // Services are declared before the scene so they outlive everything that may hold them;
    // the physics world lives inside the scene's lifetime.
    // One copy of the game per save folder: a second would overwrite the first's progress.
    std::unique_ptr<brim::SaveFolderLock> saveLock;
    std::string lockError;
    if (!options.dataDir.empty() &&
        brim::SaveFolderLock::Acquire(options.dataDir, saveLock, lockError) == brim::SaveFolderLock::Outcome::Busy) {
        std::cerr << "brimhaul: another copy of the game is using the save data in " << options.dataDir.string()
                  << "; close it first, or give this one its own folder with --data-dir DIR\n";
        return 1;
    }
    std::unique_ptr<brim::SqliteStore> store = OpenStore(options.dataDir);
    const bool silent = options.headless || options.screenshot.has_value();
    brim::AudioDevice audio(silent ? brim::AudioDevice::Output::Null : brim::AudioDevice::Output::Speakers);
    // A desktop has no ad network: the publisher layer's development host answers.
    brim::DevelopmentHostServices publisher(brim::UrlOpener::System());
    brim::Scene scene;
    if (store) scene.Provide<brim::KeyValueStore>(store.get());
    scene.Provide<brim::PublisherServices>(&publisher);
    // The language tables before any screen is built; the chosen language comes from the store.
    brim::Localization::Load(brim::Localization::DefaultDir());
    brim::Localization::AttachStore(store.get());
    audio.Attach(scene);
    brim::PhysicsWorld physics(scene);
    // After the scene, so it goes first and takes its pending requests with it.
    brim::OnlineSettings online;
    if (!options.serverUrl.empty()) online.serverUrl = options.serverUrl;
    if (!options.serverToken.empty()) online.token = options.serverToken;
    if (!options.dataDir.empty()) online.cacheDir = options.dataDir / "cache";
    scene.Provide<brim::UrlOpener>(&brim::UrlOpener::System());
    scene.Provide<brim::OnlineSettings>(&online);
#ifdef __EMSCRIPTEN__
    brim::FetchHttpClient http;
#else
    brim::CurlHttpClient http;
#endif
    http.Attach(scene);

    // Declared before the window opens so that losing the window system at any moment
    // from then on still ends the run cleanly.
    std::unique_ptr<brim::Display> screen;
    // The summary line tells how the first match ended, even when more were played after it.
    // It follows the ended match until the next one is set up: the win screen pays its bonus
    // after the match has ended.
    std::optional<brim::MatchSummary> firstMatch;
    bool firstMatchClosed = false;
    long framesSoFar = 0;
    // What ends a run once its frames are over; in the browser the page's loop calls it.
    auto finish = [&](const brim::LoopResult& result) {
        int status = 0;
        if (options.screenshot &&
            (!screen->renderer().screenshotDone() || !screen->renderer().screenshotError().empty())) {
            const std::string& why = screen->renderer().screenshotError();
            std::cerr << "brimhaul: screenshot not written: " << (why.empty() ? "the run ended before --at" : why)
                      << "\n";
            status = 1;
        }
        if (store) store->Flush();  // a failure is reported by the store; the run still ends normally
        brim::Localization::AttachStore(nullptr);  // the store goes before the process does

        const brim::MatchSummary summary = firstMatch ? *firstMatch : brim::MatchSummary::Of(scene);
        std::printf("%s frames=%ld sim_s=%.3f wall_s=%.3f seed=%llu\n", summary.Text().c_str(),
                    result.frames, result.simulatedSeconds, result.wallSeconds, static_cast<unsigned long long>(seed));
        return status;
    };
    const auto started = std::chrono::steady_clock::now();
    endWithoutWindow = [&] {
        std::cerr << "brimhaul: the window system went away; saving and stopping\n";
        brim::LoopResult sofar;
        sofar.frames = std::max(0L, framesSoFar - 1);  // the frame that asked never ran
        sofar.simulatedSeconds = scene.time().unscaledTime;
        sofar.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return finish(sofar);
    };
    brim::WindowSystemWatch::Install(&OnWindowSystemLost);
    // A screenshot needs GL but no window, so CI can take one without an X server.
    brim::DisplayOptions display;
    if (options.windowWidth) display.window.width = *options.windowWidth;
    if (options.windowHeight) display.window.height = *options.windowHeight;
    display.mode = options.screenshot ? brim::DisplayOptions::Mode::Offscreen
                   : options.headless ? brim::DisplayOptions::Mode::Headless
                                      : brim::DisplayOptions::Mode::Window;
    std::string displayError;
    screen = brim::Display::Open(scene, display, &displayError);
    if (!screen && options.screenshot) {
        std::cerr << "brimhaul: cannot take a screenshot: " << displayError << "\n";
        return 1;
    }
    if (!screen) {
        std::cerr << "brimhaul: no window (" << displayError << "); running headless instead\n";
        display.mode = brim::DisplayOptions::Mode::Headless;
        screen = brim::Display::Open(scene, display, &displayError);
    }
    if (options.screenshot && !screen->renderer().RequestScreenshot(options.screenshot->string(), options.screenshotAt)) {
        std::cerr << "brimhaul: cannot take a screenshot with this renderer\n";
        return 1;
    }

    brim::GameScene::Register(scene);
    brim::TestGroundScene::Register(scene);
    brim::LoopResult result;
    try {
        scene.LoadScene(options.scene == brim::AppOptions::StartScene::TestGround ? brim::TestGroundScene::Name
                                                                                  : brim::GameScene::Name);
        brim::Ref<brim::Autopilot> autopilot;
        if (options.autoplay) autopilot = &scene.CreateObject("Autopilot").AddComponent<brim::Autopilot>();

        brim::LoopOptions loop;
        loop.maxFrames = options.frames;
        loop.maxSeconds = options.seconds;
        loop.paced = !options.speedMax && !options.screenshot;
        loop.keepRunning = [&] {
            if (!firstMatchClosed) {
                if (brim::MatchSummary now = brim::MatchSummary::Of(scene); now.result != "unfinished") firstMatch = now;
                else firstMatchClosed = firstMatch.has_value();
            }
            ++framesSoFar;
            const bool more = stopRequested == 0 && !(autopilot && autopilot->finished()) && screen->NextFrame();
            if (more && screen->platform().input().GetKeyDown(brim::Key::F12)) SaveScreenshot(*screen, options.dataDir);
            return more;
        };
        // Headless and screenshot frames have a fixed length, so a seeded run repeats exactly.
        const bool fixedFrames = display.mode != brim::DisplayOptions::Mode::Window;
#ifdef __EMSCRIPTEN__
        brim::PageState::Attach(&scene);
        // The page drives the frames from here on; main's locals stay as they are.
        if (!fixedFrames) brim::RunInPage(scene, loop, [&finish](const brim::LoopResult& r) { finish(r); });
#endif
        result = fixedFrames ? brim::RunHeadless(scene, loop) : brim::RunRealtime(scene, loop);
    } catch (const brim::ContentError& e) {
        std::cerr << "brimhaul: " << e.what() << "\n";
        if (store) store->Flush();
        brim::Localization::AttachStore(nullptr);
        return brim::kContentExitCode;
    }

    return finish(result);
}
