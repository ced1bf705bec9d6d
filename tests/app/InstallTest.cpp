// The game installed with `cmake --install` runs from wherever it is started and wherever
// the tree is moved; its content is found beside the executable or where it is told.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"
#include "tests/support/TempDir.h"

namespace brim {
namespace {

namespace fs = std::filesystem;

// Every test gets its own real install in a scratch folder, made by SetUp, and starts the
// installed executable through Run from a directory unrelated to the tree. One test moves the
// whole tree between two runs; the other takes the executable out of it and tries the ways of
// naming the content folder. Since the fixture is built anew for each test, moving the tree in one
// cannot disturb the other.
class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The single quotes let the paths hold spaces, though not a single quote. 2>&1 comes after
        // the redirection to the log, so that errors land there too.
        const std::string command = std::string("'") + BRIMHAUL_CMAKE + "' --install '" + BRIMHAUL_BUILD_DIR +
                                    "' --prefix '" + prefix().string() + "' >'" + (scratch.path() / "install.log").string() +
                                    "' 2>&1";
        // A failed install ends SetUp here and GoogleTest then skips the test body; the log is
        // read only in that case.
        ASSERT_EQ(std::system(command.c_str()), 0) << testkit::ReadFile(scratch.path() / "install.log");
        fs::create_directories(elsewhere());
    }

    fs::path prefix() const { return scratch.path() / "prefix"; }
    fs::path elsewhere() const { return scratch.path() / "elsewhere"; }

    // A short headless run started from `elsewhere()`, with no content folder in the environment.
    testkit::GameRun Run(const fs::path& executable, std::vector<std::string> extra,
                         std::optional<std::string> assetsEnv = std::nullopt) {
        std::vector<std::string> args = {"--headless", "--speed", "max", "--frames", "20", "--seed", "9",
                                         "--data-dir", (scratch.path() / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // The variable is listed even when it has no value, so that one set in the caller's own
        // environment does not reach the game.
        return testkit::RunGame({args, executable.string(), elsewhere(), {{"BRIMHAUL_ASSETS", assetsEnv}}},
                                scratch.path());
    }

    testkit::TempDir scratch{"install"};
};

TEST_F(InstalledTree, RunsFromAnotherDirectoryAndAfterBeingMoved) {
    EXPECT_TRUE(fs::is_regular_file(prefix() / "share/brimhaul/island/island.json"));
    testkit::GameRun run = Run(prefix() / "bin/brimhaul", {});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.summary["frames"], "20") << run.out;

    // After the rename nothing is left at the old prefix, so a path fixed at install time would
    // make the second run fail.
    const fs::path moved = scratch.path() / "moved";
    fs::rename(prefix(), moved);
    run = Run(moved / "bin/brimhaul", {});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.summary["frames"], "20") << run.out;
}

TEST_F(InstalledTree, AnExecutableWithoutItsContentIsToldWhereToFindIt) {
    // From here the content would have to be at share/brimhaul in the scratch folder or beside the
    // copy, and neither exists.
    const fs::path lone = elsewhere() / "brimhaul";
    fs::copy_file(prefix() / "bin/brimhaul", lone);
    const std::string content = (prefix() / "share/brimhaul").string();
    // A path that exists but is a file, which tests for a directory and not merely for existence.
    const fs::path aFile = prefix() / "share/brimhaul/island/island.json";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> env;
        int exitCode;
        const char* stderrHas;  // empty: stderr is empty
    };
    // A bad flag ends with 2, a bad or absent environment value with 3. Where the flag wins, the
    // useless /nonexistent must not even cause a warning.
    const Case cases[] = {
        {"nothing beside it", {}, std::nullopt, 3, "--assets DIR or BRIMHAUL_ASSETS"},
        {"the flag", {"--assets", content}, std::nullopt, 0, ""},
        {"the environment", {}, content, 0, ""},
        {"the flag wins over the environment", {"--assets", content}, "/nonexistent", 0, ""},
        {"a flag naming no directory", {"--assets", aFile.string()}, std::nullopt, 2, "--assets"},
        {"an environment naming no directory", {}, aFile.string(), 3, "BRIMHAUL_ASSETS="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testkit::GameRun run = Run(lone, c.args, c.env);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // Tests the first character, so an empty text takes the stricter branch, where any output
        // on stderr fails the case.
        if (*c.stderrHas) EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        else EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.summary.count("frames"), c.exitCode == 0 ? 1u : 0u) << run.out;
    }
}

}  // namespace
}  // namespace brim
