/*
 * Checks the game's command line at two levels: the parser called directly, and the built
 * executable started as a child process. The parser tests walk tables of accepted and rejected
 * lines and compare options, exit code and both output texts. The end-to-end tests use Start and
 * Finish to spawn the program with its output sent to files, then match the result line, the exit
 * code and the files left behind. ScopedEnv fixes the environment variables that both levels
 * depend on, and a fresh temporary directory keeps the runs apart.
 */
#include "app/AppOptions.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using brim::AppOptions;
using brim::ParseCommandLine;

namespace {

// 2^64 - 1, the largest seed that fits. The rejected table tries the next number up, ending in
// 616, to pin the limit from both sides.
constexpr std::uint64_t kMaxSeed = 18446744073709551615ull;

// Puts a program name in front, since the parser expects a whole argv and its first entry is not
// an option.
std::vector<std::string> Line(std::vector<std::string> args) {
    args.insert(args.begin(), "brimhaul");
    return args;
}

// Sets or unsets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // no longer be valid after setenv. An absent optional means the variable was unset, which is
    // kept apart from set but empty; the data directory tests rely on that difference.
    ScopedEnv(std::initializer_list<std::pair<const char*, std::optional<std::string>>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            Apply(name, value);
        }
    }
    // Restoring in reverse order means that a name listed twice ends with its oldest saved value,
    // the one from before this object.
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first.c_str(), it->second);
    }
    // A copy would put the old values back a second time, perhaps in the middle of another test's
    // changes.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    static void Apply(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

using TempDir = brim::testkit::TempDir;

// ---------------------------------------------------------------- accepted lines

struct Accepted {
    std::vector<std::string> args;
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::optional<long> frames;
    std::optional<double> seconds;
    bool speedMax = false;
    fs::path dataDir;  // empty: the default under XDG_DATA_HOME set by the test
    bool autoplay = false;
};

TEST(AppOptions, AcceptsEachFlagAndItsValue) {
    // Both variables are fixed so the default directory is the same on every machine. With
    // XDG_DATA_HOME set to an absolute path, HOME should have no effect.
    ScopedEnv env{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/driver"}};
    const fs::path def = "/xdg/brimhaul";
    const std::vector<Accepted> cases = {
        {{}, false, {}, {}, {}, false, def},
        {{"--headless"}, true, {}, {}, {}, false, def},
        {{"--seed", "42"}, false, 42, {}, {}, false, def},
        {{"--seed", "0"}, false, 0, {}, {}, false, def},
        {{"--seed", "18446744073709551615"}, false, kMaxSeed, {}, {}, false, def},
        {{"--seed=7"}, false, 7, {}, {}, false, def},
        {{"--frames", "600"}, false, {}, 600, {}, false, def},
        {{"--frames", "1"}, false, {}, 1, {}, false, def},
        {{"--seconds", "2.5"}, false, {}, {}, 2.5, false, def},
        {{"--seconds", "1e-3"}, false, {}, {}, 0.001, false, def},
        {{"--seconds", "90"}, false, {}, {}, 90.0, false, def},
        {{"--frames", "10", "--seconds", "0.5"}, false, {}, 10, 0.5, false, def},
        {{"--speed", "max"}, false, {}, {}, {}, true, def},
        {{"--data-dir", "/srv/saves"}, false, {}, {}, {}, false, "/srv/saves"},
        {{"--data-dir", "saves"}, false, {}, {}, {}, false, "saves"},
        {{"--headless", "--speed", "max", "--frames", "30", "--seed", "7", "--data-dir", "/tmp/b"},
         true, 7, 30, {}, true, "/tmp/b"},
        {{"--autoplay"}, false, {}, {}, {}, false, def, true},
        {{"--headless", "--autoplay", "--seed", "3", "--seconds", "60"}, true, 3, {}, 60.0, false, def, true},
    };
    for (const auto& c : cases) {
        const auto line = Line(c.args);
        std::string shown;
        // The joined arguments label any failure in this round, since the loop would otherwise not
        // say which row broke.
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const auto parsed = ParseCommandLine(line);
        // Must be an ASSERT: the options are dereferenced below, and reading an empty optional is
        // undefined.
        ASSERT_TRUE(parsed.options.has_value()) << parsed.err;
        EXPECT_EQ(parsed.exitCode, 0);
        EXPECT_EQ(parsed.out, "");
        EXPECT_EQ(parsed.err, "");
        const AppOptions& o = *parsed.options;
        EXPECT_EQ(o.headless, c.headless);
        EXPECT_EQ(o.seed, c.seed);
        EXPECT_EQ(o.frames, c.frames);
        EXPECT_EQ(o.seconds, c.seconds);
        EXPECT_EQ(o.speedMax, c.speedMax);
        EXPECT_EQ(o.dataDir, c.dataDir);
        EXPECT_EQ(o.autoplay, c.autoplay);
    }
}

// The first two rows must agree: leaving out --scene means the same as "game".
TEST(AppOptions, SceneChoosesTheIslandOrTheTestGround) {
    using Scene = brim::AppOptions::StartScene;
    for (const auto& [args, scene] : {std::pair{Line({}), Scene::Game}, std::pair{Line({"--scene", "game"}), Scene::Game},
                                      std::pair{Line({"--scene", "test-ground"}), Scene::TestGround}}) {
        const auto parsed = ParseCommandLine(args);
        ASSERT_TRUE(parsed.options.has_value()) << parsed.err;
        EXPECT_EQ(parsed.options->scene, scene);
    }
}

// Without --at the picture's time is 0, and without --screenshot there is no file. --at on its own
// is an error, which the rejected table covers.
TEST(AppOptions, ScreenshotTakesAFileAndAGameTime) {
    struct Case {
        std::vector<std::string> args;
        std::optional<fs::path> file;
        double at;
    };
    for (const Case& c : {Case{{}, {}, 0.0}, Case{{"--screenshot", "shot.png"}, "shot.png", 0.0},
                          Case{{"--screenshot", "/tmp/s.png", "--at", "2.5"}, "/tmp/s.png", 2.5}}) {
        const auto parsed = ParseCommandLine(Line(c.args));
        ASSERT_TRUE(parsed.options.has_value()) << parsed.err;
        EXPECT_EQ(parsed.options->screenshot, c.file);
        EXPECT_EQ(parsed.options->screenshotAt, c.at);
    }
}

// ---------------------------------------------------------------- rejected lines

struct Rejected {
    std::vector<std::string> args;
    std::string named;  // what the message must mention
};

// Numbers must be plain and use the whole argument: no plus sign, blank, hex or trailing text.
// Exponents are refused for the integer --seed ("1e3"), though --seconds accepts "1e-3". "1e-400"
// is too small for a double and must not pass as zero. Each row must leave stdout empty and name
// the flag at fault on stderr.
TEST(AppOptions, RejectsBadLinesWithUsageExitNamingTheFlag) {
    static_assert(brim::kUsageExitCode == 2);
    const std::vector<Rejected> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--headless", "--fast"}, "--fast"},
        {{"play"}, "play"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--seed", "1e3"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", " 12"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-5"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "3", "--frames", "4"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e-400"}, "--seconds"},
        {{"--seconds", "1,5"}, "--seconds"},
        {{"--seconds", "ten"}, "--seconds"},
        {{"--seconds", "+2"}, "--seconds"},
        {{"--seconds", " 2"}, "--seconds"},
        {{"--seconds", "0x10"}, "--seconds"},
        {{"--seconds", "2 "}, "--seconds"},
        {{"--speed", "fast"}, "--speed"},
        {{"--speed", "MAX"}, "--speed"},
        {{"--speed", ""}, "--speed"},
        {{"--speed"}, "--speed"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--data-dir"}, "--data-dir"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--screenshot"}, "--screenshot"},
        {{"--at", "3"}, "--at"},
        {{"--screenshot", "a.png", "--at", "-1"}, "--at"},
        {{"--screenshot", "a.png", "--at", "soon"}, "--at"},
        {{"--scene", "island"}, "--scene"},
        {{"--scene", ""}, "--scene"},
        {{"--scene"}, "--scene"},
        // A bad value is reported even when the rest of the line is fine.
        {{"--headless", "--frames", "30", "--seed", "x7"}, "--seed"},
    };
    for (const auto& c : cases) {
        std::string shown;
        // The brackets make blanks visible in the trace: the row with a leading space reads
        // "[--seed] [ 12]", and an empty value reads "[]".
        for (const auto& a : c.args) shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        const auto parsed = ParseCommandLine(Line(c.args));
        EXPECT_FALSE(parsed.options.has_value());
        EXPECT_EQ(parsed.exitCode, brim::kUsageExitCode);
        EXPECT_EQ(parsed.out, "");
        EXPECT_NE(parsed.err.find(c.named), std::string::npos) << parsed.err;
    }
}

// ---------------------------------------------------------------- --version, --help

TEST(AppOptions, VersionPrintsNameAndVersionAndExitsZero) {
    for (const auto& args : {Line({"--version"}), Line({"--headless", "--version"})}) {
        const auto parsed = ParseCommandLine(args);
        EXPECT_FALSE(parsed.options.has_value());
        EXPECT_EQ(parsed.exitCode, 0);
        EXPECT_EQ(parsed.out, std::string("brimhaul ") + BRIMHAUL_VERSION + "\n");
        EXPECT_EQ(parsed.err, "");
    }
}

// Both spellings must give the full text on stdout, leaving stderr for errors. A new flag has to
// be added to this list by hand to be covered.
TEST(AppOptions, HelpListsEveryFlagAndExitsZero) {
    for (const auto& args : {Line({"--help"}), Line({"-h"})}) {
        const auto parsed = ParseCommandLine(args);
        EXPECT_FALSE(parsed.options.has_value());
        EXPECT_EQ(parsed.exitCode, 0);
        EXPECT_EQ(parsed.err, "");
        for (const char* flag : {"--headless", "--autoplay", "--seed", "--frames", "--seconds", "--speed", "--data-dir",
                                 "--scene", "--version"}) {
            EXPECT_NE(parsed.out.find(flag), std::string::npos) << flag << " missing from\n" << parsed.out;
        }
    }
}

// ---------------------------------------------------------------- default data dir

struct EnvCase {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path expected;
};

// XDG_DATA_HOME is used only when it is an absolute path. Unset, empty or relative, as in
// "rel/xdg", it gives way to HOME with .local/share added, so "/home/u" leads to
// "/home/u/.local/share/brimhaul".
TEST(AppOptions, DefaultDataDirFollowsXdgThenHome) {
    const std::vector<EnvCase> cases = {
        {"/data/xdg", "/home/u", "/data/xdg/brimhaul"},
        {"/data/xdg", std::nullopt, "/data/xdg/brimhaul"},
        {std::nullopt, "/home/u", "/home/u/.local/share/brimhaul"},
        {"", "/home/u", "/home/u/.local/share/brimhaul"},
        // Relative XDG paths are invalid and ignored.
        {"rel/xdg", "/home/u", "/home/u/.local/share/brimhaul"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("XDG_DATA_HOME=" + c.xdg.value_or("<unset>") + " HOME=" + c.home.value_or("<unset>"));
        ScopedEnv env{{"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}};
        // The function and the parser are both asked, so a parser that worked out its own default
        // would be caught.
        EXPECT_EQ(brim::DefaultDataDir(), c.expected);
        const auto parsed = ParseCommandLine(Line({"--headless"}));
        ASSERT_TRUE(parsed.options.has_value());
        EXPECT_EQ(parsed.options->dataDir, c.expected);
        // An explicit directory wins over the environment.
        const auto given = ParseCommandLine(Line({"--data-dir", "/elsewhere"}));
        ASSERT_TRUE(given.options.has_value());
        EXPECT_EQ(given.options->dataDir, "/elsewhere");
    }
}

// An unset HOME and an empty one must be treated alike. The expected path is taken from the
// account database at run time, since it depends on who runs the tests; with no usable entry the
// result is an empty path.
TEST(AppOptions, DefaultDataDirWithoutHomeUsesTheAccountsHome) {
    for (const auto& home : {std::optional<std::string>(), std::optional<std::string>("")}) {
        ScopedEnv env{{"XDG_DATA_HOME", std::nullopt}, {"HOME", home}};
        const passwd* account = getpwuid(getuid());
        const fs::path expected = account && account->pw_dir && account->pw_dir[0]
                                      ? fs::path(account->pw_dir) / ".local/share/brimhaul"
                                      : fs::path();
        EXPECT_EQ(brim::DefaultDataDir(), expected);
    }
}

// ---------------------------------------------------------------- the built executable

struct RunResult {
    // Stays -1 when the program could not be started or was ended by a signal, a value no normal
    // exit can give.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so a missing output file shows up in the
// comparisons and not as an error here.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts brimhaul with stdout and stderr going to files in `scratch`.
pid_t Start(const std::vector<std::string>& args, const fs::path& scratch) {
    // argv below points into these strings, so the vector must be complete before the pointers are
    // taken and must live until the spawn returns.
    std::vector<std::string> line = {BRIMHAUL_BINARY};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : line) argv.push_back(a.data());
    // The argument list has no length of its own; the null pointer marks its end.
    argv.push_back(nullptr);

    const std::string outPath = (scratch / "stdout").string();
    const std::string errPath = (scratch / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Input comes from /dev/null, so the child cannot wait on the terminal. Output goes to files
    // and not pipes, so it cannot stall on a full pipe that nobody is reading.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // argv[0] is used as a path with no search through PATH. Passing environ hands the child
    // whatever ScopedEnv has set, so that object must be alive at this point. Failure is reported
    // by the return value, and pid may then be meaningless.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The wait comes before the reading, as the files are complete only once the child has ended. The
// pid > 0 test matters: waitpid takes -1, the value of a failed Start, to mean any child.
RunResult Finish(pid_t pid, const fs::path& scratch) {
    RunResult run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = ReadAll(scratch / "stdout");
    run.err = ReadAll(scratch / "stderr");
    return run;
}

// One run of the program and the traces it must leave. The name appears only in failure messages.
struct EndToEnd {
    std::string name;
    std::vector<std::string> args;  // "{data}" stands for a fresh data directory
    int exitCode;
    std::string stdoutPattern;  // whole stdout, as a regular expression
    std::string stderrHas;      // empty: stderr must be empty
    bool storeFileMade;
};

// Simulated time moves in steps of 1/60 second, so 30 frames print 0.500, one prints 0.017 and
// four print 0.067. When both limits are given, the one reached first ends the run: 0.25 seconds
// is 15 frames, well before 1000, while 12 frames come long before 100 seconds.
TEST(AppEndToEnd, RunsTheBuiltExecutable) {
    // SDL's dummy driver makes windows without GL, so a windowed run must fall back.
    ScopedEnv env{{"SDL_VIDEODRIVER", "dummy"}, {"ALSOFT_DRIVERS", "null"}};
    // Real time differs from run to run, so only its form is checked: digits, a point and three
    // decimals.
    const std::string wall = R"(wall_s=[0-9]+\.[0-9]{3})";
    // No match is started without a player (or the autopilot) at the controls.
    const std::string none = "result=unfinished rank=0 kills=0 coins=0 time=0:00 end=none car=[A-Za-z0-9]+ ";
    const std::vector<EndToEnd> cases = {
        {"fixed frames",
         {"--headless", "--speed", "max", "--frames", "30", "--seed", "7", "--data-dir", "{data}"},
         0, none + "frames=30 sim_s=0\\.500 " + wall + " seed=7\n", "", true},
        {"seconds before frames",
         {"--headless", "--speed", "max", "--seconds", "0.25", "--frames", "1000", "--seed", "3", "--data-dir", "{data}"},
         0, none + "frames=15 sim_s=0\\.250 " + wall + " seed=3\n", "", true},
        {"frames before seconds",
         {"--headless", "--speed", "max", "--seconds", "100", "--frames", "12", "--seed", "3", "--data-dir", "{data}"},
         0, none + "frames=12 sim_s=0\\.200 " + wall + " seed=3\n", "", true},
        {"largest seed",
         {"--headless", "--speed", "max", "--frames", "1", "--seed", "18446744073709551615", "--data-dir", "{data}"},
         0, none + "frames=1 sim_s=0\\.017 " + wall + " seed=18446744073709551615\n", "", true},
        {"entropy seed is reported",
         {"--headless", "--speed", "max", "--frames", "2", "--data-dir", "{data}"},
         0, none + "frames=2 sim_s=0\\.033 " + wall + " seed=[0-9]+\n", "", true},
        {"windowed falls back to headless and says so",
         {"--speed", "max", "--frames", "3", "--seed", "1", "--data-dir", "{data}"},
         0, none + "frames=3 sim_s=0\\.050 " + wall + " seed=1\n", "running headless instead", true},
        {"unusable data dir falls back to memory",
         {"--headless", "--speed", "max", "--frames", "4", "--seed", "2", "--data-dir", "{data}/file/under"},
         0, none + "frames=4 sim_s=0\\.067 " + wall + " seed=2\n", "memory", false},
        {"the test ground",
         {"--headless", "--speed", "max", "--scene", "test-ground", "--frames", "60", "--seed", "4", "--data-dir",
          "{data}"},
         0, none + "frames=60 sim_s=1\\.000 " + wall + " seed=4\n", "", true},
        {"unknown flag", {"--headless", "--bogus"}, 2, "", "--bogus", false},
        {"bad value", {"--headless", "--frames", "0", "--data-dir", "{data}"}, 2, "", "--frames", false},
        {"bad speed", {"--headless", "--speed", "slow", "--data-dir", "{data}"}, 2, "", "--speed", false},
        {"version", {"--version"}, 0, std::string("brimhaul ") + BRIMHAUL_VERSION + "\n", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each row, so a store file left by one run cannot satisfy the next
        // row's check.
        TempDir scratch;
        const fs::path data = scratch.path() / "data";
        // A regular file where a directory is needed: no store can be made below it.
        fs::create_directories(data);
        std::ofstream(data / "file") << "not a directory";
        std::vector<std::string> args;
        for (auto a : c.args) {
            // Replaces just the six characters of "{data}" and keeps what follows, so
            // "{data}/file/under" becomes a path below the regular file made above.
            if (auto at = a.find("{data}"); at != std::string::npos) a.replace(at, 6, data.string());
            args.push_back(a);
        }
        const RunResult run = Finish(Start(args, scratch.path()), scratch.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // regex_match needs the whole text to fit, so extra output fails the row, and an empty
        // pattern accepts only empty output.
        EXPECT_TRUE(std::regex_match(run.out, std::regex(c.stdoutPattern))) << run.out;
        if (c.stderrHas.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        }
        // Checked in both directions: lines refused by the parser must end before any store is
        // made, and the fallback to memory must leave no file either.
        EXPECT_EQ(fs::exists(data / "brimhaul.db"), c.storeFileMade);
    }
}

// No --frames or --seconds is given, so only the signal can end this run, and its frame count and
// times are matched by form alone. The seed is fixed and must still be reported in the closing
// line.
TEST(AppEndToEnd, StopSignalEndsAnOpenEndedRunCleanly) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir scratch;
        const fs::path data = scratch.path() / "data";
        const pid_t pid = Start({"--headless", "--seed", "5", "--data-dir", data.string()}, scratch.path());
        ASSERT_GT(pid, 0);
        // The store file appears after the stop handlers are in place; only then is a
        // signal sure to mean "stop" rather than the default "die". The deadline only
        // keeps a broken build from hanging the suite.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(data / "brimhaul.db") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, sig);
        const RunResult run = Finish(pid, scratch.path());
        // Exit code 0 proves the signal was handled: a process killed by it would not count as
        // exited, and Finish would leave -1.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(std::regex_match(run.out, std::regex(R"(result=unfinished rank=0 kills=0 coins=0 time=0:00 end=none car=[A-Za-z0-9]+ frames=[0-9]+ sim_s=[0-9]+\.[0-9]{3} wall_s=[0-9]+\.[0-9]{3} seed=5\n)")))
            << run.out;
        EXPECT_EQ(run.err, "");
    }
}

}  // namespace

namespace {

TEST(AppEndToEnd, ScreenshotIsWrittenOffScreenOrTheRunFails) {
    // No X server: the picture is drawn off screen.
    ScopedEnv env{{"DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    struct Case {
        std::string at;
        std::string frames;
        int exitCode;
        bool written;
    };
    // At 60 frames a second, 0.5 seconds is frame 30, well inside the limit of 600, so the picture
    // is written and the run stops there. Five seconds would need 300 frames, but the limit is 10:
    // the run ends before the picture is due and must exit with 1 and no file.
    for (const Case& c : {Case{"0.5", "600", 0, true}, Case{"5", "10", 1, false}}) {
        SCOPED_TRACE("at " + c.at);
        TempDir scratch;
        const fs::path png = scratch.path() / "shot.png";
        const RunResult run = Finish(Start({"--screenshot", png.string(), "--at", c.at, "--frames", c.frames, "--seed",
                                            "4", "--data-dir", (scratch.path() / "data").string()},
                                           scratch.path()),
                                     scratch.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // Must be an ASSERT, as the code below opens the file. The row that expects none has
        // nothing more to check and moves on.
        ASSERT_EQ(fs::exists(png), c.written);
        if (!c.written) continue;
        std::ifstream in(png, std::ios::binary);
        char magic[8] = {};
        in.read(magic, 8);
        // A PNG file begins with a byte that is not text, followed by the letters P, N and G,
        // hence the three characters from offset 1.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG");
        EXPECT_NE(run.out.find("frames=30 "), std::string::npos) << "the run goes on to --at, then quits";
    }
}

}  // namespace
