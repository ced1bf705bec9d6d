// Odd starts of the real executable: screenshots that cannot be written, no display at all,
// and a second copy on the same save folder.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/GameRun.h"
#include "tests/support/TempDir.h"

namespace brim {
namespace {

namespace fs = std::filesystem;

TEST(AppRobustness, AScreenshotThatCannotBeWrittenFailsTheRunAndSaysWhy) {
    struct Case {
        const char* name;
        std::string file;  // under the scratch folder
        const char* stderrHas;
    };
    const Case cases[] = {
        {"a missing folder", "no/such/folder/shot.png", "no folder"},
        {"a directory", "taken", "is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempDir scratch("shot");
        fs::create_directories(scratch.path() / "taken");
        const testkit::GameRun run = testkit::RunGame(
            {{"--screenshot", (scratch.path() / c.file).string(), "--seed", "1", "--data-dir",
              (scratch.path() / "data").string()},
             BRIMHAUL_BINARY, {}, {{"SDL_VIDEODRIVER", std::nullopt}, {"DISPLAY", std::nullopt}}},
            scratch.path());
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("cannot write the screenshot"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
    }
}

TEST(AppRobustness, WithNoDisplayAtAllTheGameSaysSoAndRunsTrulyHeadless) {
    testkit::TempDir scratch("nodisplay");
    const testkit::GameRun run = testkit::RunGame(
        {{"--frames", "3", "--seed", "2", "--data-dir", (scratch.path() / "data").string()},
         BRIMHAUL_BINARY,
         {},
         {{"SDL_VIDEODRIVER", std::nullopt}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}},
        scratch.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("running headless instead"), std::string::npos) << run.err;
    // Headless frames are fixed sixtieths, not the wall clock's.
    EXPECT_EQ(run.summary.at("sim_s"), "0.050") << run.out;
}

TEST(AppRobustness, ASecondCopyOnTheSameSaveFolderIsRefusedAndTheFirstKeepsGoing) {
    testkit::TempDir scratch("twice");
    const fs::path data = scratch.path() / "data", first = scratch.path() / "first", second = scratch.path() / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    const pid_t running = testkit::StartGame({{"--headless", "--seed", "5", "--data-dir", data.string()}}, first);
    ASSERT_GT(running, 0);
    // The store file appears after the folder's lock is held. The deadline only keeps a
    // broken build from hanging the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(data / "brimhaul.db") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const testkit::GameRun refused =
        testkit::RunGame({{"--headless", "--frames", "5", "--seed", "6", "--data-dir", data.string()}}, second);
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_NE(refused.err.find("another copy of the game is using the save data in " + data.string()),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    kill(running, SIGTERM);
    const testkit::GameRun done = testkit::FinishGame(running, first);
    EXPECT_EQ(done.exitCode, 0) << done.err;
    EXPECT_EQ(done.summary.at("seed"), "5") << done.out;
    // Once the first has gone, the folder is free again.
    const testkit::GameRun after =
        testkit::RunGame({{"--headless", "--frames", "5", "--seed", "6", "--data-dir", data.string()}}, second);
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

}  // namespace
}  // namespace brim
