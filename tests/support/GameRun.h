#pragma once
// Starts an executable (the built game unless told otherwise) in a working directory and
// environment of the test's choosing, and collects what it printed and how it ended.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace brim::testkit {

struct GameLaunch {
    using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;
    GameLaunch() = default;
    GameLaunch(std::vector<std::string> a, std::string exe = BRIMHAUL_BINARY, std::filesystem::path wd = {}, Env e = {})
        : args(std::move(a)), executable(std::move(exe)), workingDir(std::move(wd)), env(std::move(e)) {}

    std::vector<std::string> args;
    std::string executable = BRIMHAUL_BINARY;
    std::filesystem::path workingDir;  // empty: the test's own
    // Set or (nullopt) unset for the child only; the sound device is always the null one.
    Env env;
};

struct GameRun {
    int exitCode = -1;  // -1 when it did not exit normally
    int signal = 0;     // the signal that ended it, if one did
    std::string out, err;
    std::map<std::string, std::string> summary;  // key=value words of stdout
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Output goes to files in `scratch`, which must exist. Returns the child's pid, or -1.
inline pid_t StartGame(const GameLaunch& launch, const std::filesystem::path& scratch) {
    std::vector<std::string> line = {launch.executable};
    line.insert(line.end(), launch.args.begin(), launch.args.end());
    const std::string outPath = (scratch / "stdout").string(), errPath = (scratch / "stderr").string();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The child. Each test runs in a process of its own with no other threads yet, so
    // the allocations below are safe between fork and exec.
    std::vector<char*> argv;
    for (auto& a : line) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("ALSOFT_DRIVERS", "null", 1);
    for (const auto& [name, value] : launch.env) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (!launch.workingDir.empty() && chdir(launch.workingDir.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
}

inline GameRun FinishGame(pid_t pid, const std::filesystem::path& scratch) {
    GameRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    }
    run.out = ReadFile(scratch / "stdout");
    run.err = ReadFile(scratch / "stderr");
    std::istringstream words(run.out);
    for (std::string word; words >> word;)
        if (auto eq = word.find('='); eq != std::string::npos) run.summary[word.substr(0, eq)] = word.substr(eq + 1);
    return run;
}

inline GameRun RunGame(const GameLaunch& launch, const std::filesystem::path& scratch) {
    return FinishGame(StartGame(launch, scratch), scratch);
}

}  // namespace brim::testkit
