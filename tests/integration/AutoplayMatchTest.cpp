// The real executable plays whole seeded matches by itself: one summary line whose numbers
// agree with each other and with the profile it leaves in the save data.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/SqliteStore.h"
#include "game/match/GameManager.h"
#include "game/match/PlayerInformation.h"
#include "tests/support/TempDir.h"

namespace brim {
namespace {

namespace fs = std::filesystem;

// `exitCode` stays -1 when the pipe can't be opened or the shell does not exit normally, so a
// check for 0 fails in those cases too.
struct RunResult {
    int exitCode = -1;
    std::string out, err;
    std::map<std::string, std::string> summary;  // the last line's key=value pairs
};

// A file that can't be opened reads as an empty string rather than an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `args` reaches the shell as written, so callers quote their own paths, as `MatchLine` does.
// `scratch` must already exist: the shell opens the stderr file there before it starts the game.
RunResult Brimhaul(const std::string& args, const fs::path& scratch) {
    const fs::path err = scratch / "stderr";
    // OpenAL Soft's null driver needs no sound device. Stderr goes to a file so that the pipe
    // carries stdout alone and the summary can be matched exactly.
    const std::string command =
        "ALSOFT_DRIVERS=null " + std::string(BRIMHAUL_BINARY) + " " + args + " 2>'" + err.string() + "' </dev/null";
    RunResult run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // A line longer than the buffer arrives in pieces, which the appending joins again.
        char buf[512];
        while (std::fgets(buf, sizeof buf, pipe)) run.out += buf;
        // `pclose` waits for the command to end, so the stderr file is read only after this.
        const int status = pclose(pipe);
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    }
    run.err = ReadAll(err);
    // Each word is cut at its first '=': "rank=3" becomes summary["rank"] = "3". Words without one
    // are skipped, and a repeated key keeps its last value.
    std::istringstream words(run.out);
    for (std::string word; words >> word;)
        if (auto eq = word.find('='); eq != std::string::npos) run.summary[word.substr(0, eq)] = word.substr(eq + 1);
    return run;
}

// A missing key or a value that doesn't start with a number throws, which fails the test.
int Int(const RunResult& run, const char* key) { return std::stoi(run.summary.at(key)); }

// `limit` replaces the whole default option, name included, as in "--seconds 8".
std::string MatchLine(std::uint64_t seed, const fs::path& data, const std::string& limit = "--seconds 900") {
    return "--headless --autoplay --speed max --seed " + std::to_string(seed) + " " + limit + " --data-dir '" +
           data.string() + "'";
}

// The pattern must match all of stdout up to the final newline, so one extra line fails it. These
// checks don't stop the calling test, which goes on to read the summary.
void ExpectOneSummaryLine(const RunResult& run) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::regex_match(run.out, std::regex("result=[a-z]+ rank=[0-9]+ kills=[0-9]+ coins=[0-9]+ "
                                                     "time=[0-9]+:[0-5][0-9] end=[a-z]+ car=[A-Za-z0-9]+ frames=[0-9]+ "
                                                     "sim_s=[0-9.]+ "
                                                     "wall_s=[0-9.]+ seed=[0-9]+\n")))
        << run.out;
    // Undefined-behaviour reports may leave the exit code at 0, so stderr is searched for them as
    // well.
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
}

class AutoplayMatchTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(AutoplayMatchTest, PlaysToTheResultScreenAndKeepsTheBooksStraight) {
    const std::uint64_t seed = GetParam();
    testkit::TempDir scratch("autoplay");
    const fs::path data = scratch.path() / "data";
    const RunResult run = Brimhaul(MatchLine(seed, data), scratch.path());
    ExpectOneSummaryLine(run);
    ASSERT_TRUE(run.summary.count("result")) << run.out;

    const std::string result = run.summary.at("result");
    ASSERT_TRUE(result == "victory" || result == "defeat") << "the match ends before the time cap: " << run.out;
    const int rank = Int(run, "rank"), kills = Int(run, "kills"), coins = Int(run, "coins");
    EXPECT_GE(rank, 1);
    EXPECT_LE(rank, GameManager::MatchSurvivors);
    // Holds in both directions: rank 1 with a defeat fails, and so does rank 4 with a victory.
    EXPECT_EQ(rank == 1, result == "victory");
    EXPECT_EQ(run.summary.at("car"), "OldCar") << "a fresh profile drives the starter";
    const std::set<std::string> deaths = {"gunned", "blown", "drowned", "gas"};
    if (result == "victory")
        EXPECT_EQ(run.summary.at("end"), "victory");
    else
        EXPECT_TRUE(deaths.count(run.summary.at("end"))) << run.out;
    // A fresh profile drives car 0, whose kills pay one coin each; a win adds the bonus.
    EXPECT_EQ(coins, kills + (result == "victory" ? GameManager::WinBonus : 0));
    EXPECT_EQ(run.summary.at("seed"), std::to_string(seed));

    // The game's process has ended by now, so the store holds its final state.
    std::ostringstream warnings;
    auto store = SqliteStore::Open(data / "brimhaul.db", warnings);
    ASSERT_TRUE(store) << warnings.str();
    // Read with the profile's own defaults: a value never changed is never written.
    EXPECT_EQ(store->GetInt("Money", 0), coins) << "every coin earned is in the profile";
    EXPECT_EQ(store->GetInt("TheBestSurviveScore", PlayerInformation::DefaultBestSurviveScore), rank)
        << "a first match's rank is the best so far";
    EXPECT_EQ(store->GetInt("SurviveQuantity", 0), result == "victory" ? 1 : 0);
    // Kills that land after the match has ended for the player reach the screen, not the total.
    EXPECT_LE(store->GetInt("TotalKillsQuantity", 0), kills);
    EXPECT_GE(store->GetInt("TotalKillsQuantity", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayMatchTest, ::testing::Values(3u, 11u));

TEST(AutoplayRun, ASeedReplaysTheSameMatch) {
    // Separate data folders keep the first run's money and best rank out of the second. The stderr
    // file is shared, but `Brimhaul` has read it before the next run overwrites it.
    testkit::TempDir scratch("replay");
    const RunResult first = Brimhaul(MatchLine(5, scratch.path() / "a"), scratch.path());
    const RunResult second = Brimhaul(MatchLine(5, scratch.path() / "b"), scratch.path());
    ExpectOneSummaryLine(first);
    // `wall_s` is left out because real time differs between runs; the rest must agree to the last
    // character.
    for (const char* key : {"result", "rank", "kills", "coins", "time", "end", "car", "frames", "sim_s"})
        EXPECT_EQ(first.summary.at(key), second.summary.at(key)) << key;
}

TEST(AutoplayRun, ARunCutShortIsUnfinished) {
    testkit::TempDir scratch("short");
    const RunResult run = Brimhaul(MatchLine(3, scratch.path() / "data", "--seconds 8"), scratch.path());
    ExpectOneSummaryLine(run);
    EXPECT_EQ(run.summary.at("result"), "unfinished");
    EXPECT_EQ(run.summary.at("end"), "none");
    EXPECT_EQ(run.summary.at("sim_s"), "8.000");
    // The start control shows once the map is ready, well within 8 s: the match is under way.
    EXPECT_GT(Int(run, "rank"), 1);
    EXPECT_LE(Int(run, "rank"), GameManager::MatchSurvivors);
}

}  // namespace
}  // namespace brim
