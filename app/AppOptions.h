#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brim {

// Bad flags or values; shells and scripts tell this apart from a crash.
inline constexpr int kUsageExitCode = 2;
// Content the game cannot play without is missing or unusable.
inline constexpr int kContentExitCode = 3;

struct AppOptions {
    // No window and no sound device.
    bool headless = false;
    // Absent: the run seeds from entropy and reports the seed so it can be replayed.
    std::optional<std::uint64_t> seed;
    // Limits on simulated time; with both, whichever comes first ends the run.
    std::optional<long> frames;
    std::optional<double> seconds;
    // Frames as fast as the machine allows instead of paced to real time.
    bool speedMax = false;
    // The game drives the player's car through touches by itself and ends the run at the
    // result screen of its first match.
    bool autoplay = false;
    // What to play: the match on the island, or the flat test ground to try the handling on.
    enum class StartScene { Game, TestGround };
    StartScene scene = StartScene::Game;
    // Where the save data lives. Empty when no home directory could be found:
    // the run then keeps its data in memory only.
    std::filesystem::path dataDir;
    // The game's content folder, when the command line names one.
    std::optional<std::filesystem::path> assetsDir;
    // Write a PNG of the frame drawn at game time `screenshotAt` seconds, then quit.
    std::optional<std::filesystem::path> screenshot;
    double screenshotAt = 0.0;
    // The window's (or the --screenshot picture's) size in pixels; absent: 1280 x 720.
    std::optional<int> windowWidth, windowHeight;
    // The ranking and in-house ad server (ending in "/") and the word sent to it; empty
    // means the game's defaults, a server on this machine.
    std::string serverUrl;
    std::string serverToken;
};

struct ParsedCommandLine {
    // Set when the game should run; otherwise print `out` and `err` and exit with exitCode.
    std::optional<AppOptions> options;
    int exitCode = 0;
    std::string out;  // for stdout: --help, --version
    std::string err;  // for stderr: what was wrong, naming the flag
};

// `args` is the whole command line, program name first.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// $XDG_DATA_HOME/brimhaul, else $HOME/.local/share/brimhaul, else the same under the
// account's home from the user database; empty if there is none.
std::filesystem::path DefaultDataDir();

}  // namespace brim
