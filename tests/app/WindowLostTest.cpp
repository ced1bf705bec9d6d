// The game in a real X window whose connection is taken away from outside: it stops
// cleanly, saves, and prints its summary instead of dying inside Xlib.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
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

TEST(WindowLost, KilledWindowOrGoneServerEndsTheRunCleanlyWithItsSummary) {
    if (!testkit::XvfbDisplay::Available()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
    struct Case {
        const char* name;
        const char* how;  // what is done to the window system from outside
    };
    const Case cases[] = {
        {"the window killed from outside", "xdotool search --onlyvisible --name . windowkill >/dev/null 2>&1"},
        {"the X server gone", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempDir scratch("windowlost");
        const fs::path data = scratch.path() / "data";
        auto xvfb = std::make_unique<testkit::XvfbDisplay>();
        ASSERT_TRUE(xvfb->started());
        const pid_t game = testkit::StartGame({{"--seed", "3", "--data-dir", data.string()}}, scratch.path());
        ASSERT_GT(game, 0);
        ASSERT_TRUE(WaitForWindow());
        if (c.how) EXPECT_EQ(std::system(c.how), 0);
        else xvfb.reset();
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
