/*
 * Turns the command line, a few environment variables and the user database into one AppOptions
 * value, or into text and an exit code. ParseCommandLine first lets CLI11 collect the values as
 * raw text, then checks the flags one after another; the first bad value returns through
 * UsageError and the half-filled options are dropped. The strict number readers return nullopt for
 * text they refuse, and the caller adds the range check and the message. DefaultDataDir supplies
 * the save folder when --data-dir is absent. Nothing is printed or created here: the caller acts
 * on the returned result.
 */
#include "app/AppOptions.h"

#include <pwd.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <system_error>

#ifndef BRIMHAUL_VERSION
#error "BRIMHAUL_VERSION must be defined by the build"
#endif

namespace brim {

namespace {

// CLI11's own number conversion wraps "-1" to the largest seed and saturates on
// overflow; a replayed run must get exactly the number that was typed, so values
// are read here, strictly, as plain decimals.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12abc" reads 12 and then fails
    // the ptr != end test. An unsigned T refuses "-1", but long accepts it, so --frames and
    // --window check their own ranges.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> ParseReal(const std::string& text) {
    // strtod rather than from_chars: the browser toolchain's libc++ has no floating-point
    // from_chars. A leading '+', blanks and hex forms are refused as from_chars refused them.
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.find_first_of("xXpP") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    // strtod leaves errno alone on success, so an old ERANGE would otherwise refuse a good number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // "1.5s" leaves end short of the last character and is refused whole. strtod also accepts
    // "inf" and "nan", which isfinite turns away, and ERANGE catches values such as 1e999.
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A variable set to nothing counts as unset, so callers fall through to their next choice. The
// pointer belongs to the environment; callers copy the text if they keep it.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// options stays unset here, so main quits with this code before it opens the save data or a
// window.
ParsedCommandLine UsageError(const std::string& message) {
    ParsedCommandLine r;
    r.exitCode = kUsageExitCode;
    r.err = "brimhaul: " + message + "\nRun with --help for more information.\n";
    return r;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    // Relative XDG paths are to be ignored, so a stray value cannot scatter saves
    // into whatever directory the game was started from.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "brimhaul";
    }
    std::filesystem::path home;
    if (const char* h = NonEmptyEnv("HOME")) {
        home = h;
    } else {
        // Services and CI jobs sometimes run without HOME.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf returns -1 when the system names no limit, and the fixed size is used then.
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        // A user without an entry gives 0 with found left null, so both are tested. pw_dir points
        // into buffer, so it is copied to home before this block ends.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
            home = found->pw_dir;
        }
    }
    // Without this test an empty home would give the relative path .local/share/brimhaul, under
    // whatever the current directory is.
    if (home.empty()) return {};
    return home / ".local" / "share" / "brimhaul";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CLI::App app{"Brimhaul: one hundred cars on an island, last one driving wins.", "brimhaul"};
    app.set_version_flag("--version", "brimhaul " BRIMHAUL_VERSION, "Print the version and exit");

    bool headless = false;
    bool autoplay = false;
    // Plain strings keep CLI11 from converting anything and let the error messages quote what was
    // typed.
    std::string seed, frames, seconds, speed, dataDir, assets, screenshot, at, scene, window, serverUrl, serverToken;
    app.add_flag("--headless", headless, "Run without a window or sound device");
    app.add_flag("--autoplay", autoplay,
                 "Play one match by itself, steering with touches, and stop at its result screen");
    // The option pointers are kept for count(), which tells a flag that was left out from one
    // given an empty value.
    auto* seedOpt = app.add_option("--seed", seed, "Seed for the random generator, to replay a run")
                        ->type_name("N");
    auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames of simulated time")
                          ->type_name("N");
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of simulated time")
                           ->type_name("S");
    auto* speedOpt = app.add_option("--speed", speed, "'max': run frames as fast as possible, unpaced")
                         ->type_name("max");
    auto* dataDirOpt = app.add_option("--data-dir", dataDir,
                                      "Directory for the save data (default $XDG_DATA_HOME/brimhaul, "
                                      "else $HOME/.local/share/brimhaul)")
                           ->type_name("DIR");
    auto* assetsOpt = app.add_option("--assets", assets,
                                     "Directory of the game's content (default $BRIMHAUL_ASSETS, else the one "
                                     "installed or built beside the executable)")
                          ->type_name("DIR");
    auto* screenshotOpt = app.add_option("--screenshot", screenshot,
                                         "Write a PNG of the frame at the --at game time, then quit")
                              ->type_name("FILE");
    auto* sceneOpt = app.add_option("--scene", scene, "'game' (default) or 'test-ground': a flat ground to drive on")
                         ->type_name("NAME");
    auto* atOpt = app.add_option("--at", at, "Game time in seconds of the --screenshot frame (default 0)")
                      ->type_name("SECONDS");
    auto* windowOpt = app.add_option("--window", window, "Window (or --screenshot) size, e.g. 2340x1080")
                          ->type_name("WxH");
    auto* serverOpt = app.add_option("--server", serverUrl,
                                     "Ranking and in-house ad server (default $BRIMHAUL_SERVER_URL, "
                                     "else http://127.0.0.1:8018/)")
                          ->type_name("URL");
    auto* tokenOpt = app.add_option("--server-token", serverToken,
                                    "Word sent to that server (default $BRIMHAUL_SERVER_TOKEN, else brimhaul)")
                         ->type_name("WORD");

    // argv borrows the characters of args, which outlive the parse. For "brimhaul --headless" it
    // holds three pointers, and size minus one passes 2, leaving the closing null out of the
    // count.
    std::vector<const char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(a.c_str());
    if (argv.empty()) argv.push_back("brimhaul");
    argv.push_back(nullptr);

    try {
        app.parse(static_cast<int>(argv.size() - 1), argv.data());
    } catch (const CLI::Success& e) {  // --help or --version
        // CLI::Success derives from ParseError, so its handler has to come first or --help would
        // be reported as a usage error. app.exit writes the text into these streams, and options
        // stays unset so the game does not start.
        std::ostringstream out, err;
        ParsedCommandLine r;
        r.exitCode = app.exit(e, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }

    AppOptions o;
    o.headless = headless;
    o.autoplay = autoplay;
    if (seedOpt->count() > 0) {
        o.seed = ParseWhole<std::uint64_t>(seed);
        if (!o.seed) {
            return UsageError("--seed: expected a whole number from 0 to 18446744073709551615, got " +
                              Quoted(seed));
        }
    }
    if (framesOpt->count() > 0) {
        o.frames = ParseWhole<long>(frames);
        if (!o.frames || *o.frames <= 0) {
            return UsageError("--frames: expected a positive whole number, got " + Quoted(frames));
        }
    }
    if (secondsOpt->count() > 0) {
        o.seconds = ParseReal(seconds);
        if (!o.seconds || *o.seconds <= 0.0) {
            return UsageError("--seconds: expected a positive number of seconds, got " + Quoted(seconds));
        }
    }
    if (speedOpt->count() > 0) {
        if (speed != "max") return UsageError("--speed: the only accepted value is 'max', got " + Quoted(speed));
        o.speedMax = true;
    }
    if (sceneOpt->count() > 0) {
        // 'game' needs no assignment because it is already the default in AppOptions.
        if (scene == "test-ground") o.scene = AppOptions::StartScene::TestGround;
        else if (scene != "game")
            return UsageError("--scene: expected 'game' or 'test-ground', got " + Quoted(scene));
    }
    if (dataDirOpt->count() > 0) {
        if (dataDir.empty()) return UsageError("--data-dir: expected a directory, got ''");
        o.dataDir = dataDir;
    } else {
        // An empty --data-dir is refused above, so an empty dataDir means that no home directory
        // was found.
        o.dataDir = DefaultDataDir();
    }

    if (assetsOpt->count() > 0) {
        // With an error_code, is_directory answers false on a file system error instead of
        // throwing, so that case ends in the same usage error.
        std::error_code ec;
        if (assets.empty() || !std::filesystem::is_directory(assets, ec))
            return UsageError("--assets: expected a directory, got " + Quoted(assets));
        o.assetsDir = std::filesystem::path(assets);
    }

    if (screenshotOpt->count() > 0) {
        if (screenshot.empty()) return UsageError("--screenshot: expected a file name, got ''");
        o.screenshot = std::filesystem::path(screenshot);
    }
    if (atOpt->count() > 0) {
        // Relies on --screenshot having been handled above. The order of the two on the command
        // line does not matter, since parsing is already finished.
        if (!o.screenshot) return UsageError("--at: only means something with --screenshot");
        auto when = ParseReal(at);
        if (!when || *when < 0.0) return UsageError("--at: expected a game time of 0 seconds or more, got " + Quoted(at));
        o.screenshotAt = *when;
    }

    if (windowOpt->count() > 0) {
        // "2340x1080" splits at index 4 into "2340" and "1080". A second x stays in the height
        // text, so "800x600x2" fails in ParseWhole; without an x both halves are nullopt.
        const auto x = window.find('x');
        const auto w = x == std::string::npos ? std::nullopt : ParseWhole<long>(window.substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : ParseWhole<long>(window.substr(x + 1));
        constexpr long kLeast = 160, kMost = 8192;
        // The bounds are tested while the values are still long, so the casts to int below cannot
        // lose anything.
        if (!w || !h || *w < kLeast || *h < kLeast || *w > kMost || *h > kMost)
            return UsageError("--window: expected WIDTHxHEIGHT, each from 160 to 8192 pixels, got " + Quoted(window));
        o.windowWidth = static_cast<int>(*w);
        o.windowHeight = static_cast<int>(*h);
    }
    // The flag wins over the variable. With neither set, serverUrl stays empty and the game keeps
    // its own default.
    if (serverOpt->count() == 0) if (const char* env = NonEmptyEnv("BRIMHAUL_SERVER_URL")) serverUrl = env;
    if (serverOpt->count() > 0 || !serverUrl.empty()) {
        // A value from the environment passes the same test, so a bad one also stops the start
        // with a message naming --server. Passing it means the string is not empty, which back()
        // below needs.
        if (serverUrl.rfind("http://", 0) != 0 && serverUrl.rfind("https://", 0) != 0)
            return UsageError("--server: expected an http:// or https:// address, got " + Quoted(serverUrl));
        if (serverUrl.back() != '/') serverUrl += '/';
        o.serverUrl = serverUrl;
    }
    if (tokenOpt->count() == 0) {
        if (const char* env = NonEmptyEnv("BRIMHAUL_SERVER_TOKEN")) serverToken = env;
    } else if (serverToken.empty()) return UsageError("--server-token: expected a word, got ''");
    o.serverToken = serverToken;

    ParsedCommandLine r;
    r.options = std::move(o);
    return r;
}

}  // namespace brim
