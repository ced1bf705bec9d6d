// The game in a real X window that is taken away from outside (its window destroyed, its
// connection killed, the server gone): it stops cleanly, saves, and prints its summary
// instead of dying inside Xlib.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/SqliteStore.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

// Last: Xlib's macros (None, True, Status, ...) must not reach the headers above.
#ifdef BRIMHAUL_TEST_X11
#include <X11/Xlib.h>
#endif

namespace brim {
namespace {

namespace fs = std::filesystem;

// Polls until the game's window is mapped; the deadline only keeps a broken build from
// hanging the suite.
bool WaitForWindow() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::system("xdotool search --onlyvisible --name . >/dev/null 2>&1") == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Every window of the display destroyed by another X client, as a window manager or a
// session ending would: the game's next request on it fails with BadWindow or BadDrawable.
bool DestroyTheWindowsFromAnotherClient() {
#ifdef BRIMHAUL_TEST_X11
    FILE* ids = popen("xdotool search --onlyvisible --name . 2>/dev/null", "r");
    if (!ids) return false;
    Display* other = XOpenDisplay(nullptr);
    int destroyed = 0;
    for (unsigned long id; other && std::fscanf(ids, "%lu", &id) == 1; ++destroyed) XDestroyWindow(other, id);
    pclose(ids);
    if (!other) return false;
    XSync(other, False);
    XCloseDisplay(other);
    return destroyed > 0;
#else
    return false;
#endif
}

TEST(WindowLost, KilledWindowOrGoneServerEndsTheRunCleanlyWithItsSummary) {
    if (!testkit::XvfbDisplay::Available()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
    enum class How { KillTheClient, DestroyTheWindow, StopTheServer };
    const struct {
        const char* name;
        How how;
    } cases[] = {
        {"the game's X client killed (xdotool windowkill)", How::KillTheClient},
        {"the window destroyed by another client", How::DestroyTheWindow},
        {"the X server gone", How::StopTheServer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempDir scratch("windowlost");
        const fs::path data = scratch.path() / "data";
        auto xvfb = std::make_unique<testkit::XvfbDisplay>("640x480x24", 1400, 100);
        ASSERT_TRUE(xvfb->started());
        const pid_t game = testkit::StartGame({{"--seed", "3", "--data-dir", data.string()}}, scratch.path());
        ASSERT_GT(game, 0);
        if (!WaitForWindow()) {
            kill(game, SIGKILL);
            FAIL() << "no window: " << testkit::FinishGame(game, scratch.path()).err;
        }
        switch (c.how) {
            case How::KillTheClient:
                EXPECT_EQ(std::system("xdotool search --onlyvisible --name . windowkill >/dev/null 2>&1"), 0);
                break;
            case How::DestroyTheWindow: EXPECT_TRUE(DestroyTheWindowsFromAnotherClient()); break;
            case How::StopTheServer: xvfb.reset(); break;
        }
        const testkit::GameRun run = testkit::FinishGame(game, scratch.path());
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("the window system went away; saving and stopping"), std::string::npos) << run.err;
        EXPECT_EQ(run.summary.count("frames"), 1u) << run.out;
        EXPECT_EQ(run.summary.count("seed") ? run.summary.at("seed") : "", "3") << run.out;
        // The store was flushed and closed whole: it opens without being moved aside.
        std::ostringstream warnings;
        EXPECT_NE(SqliteStore::Open(data / "brimhaul.db", warnings), nullptr);
        EXPECT_EQ(warnings.str(), "");
    }
}

}  // namespace
}  // namespace brim
