#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace brim {

// Held for the life of the process so that two copies of the game never share one save
// folder (each would overwrite the other's coins). The lock is the operating system's on an
// open file, so a crashed or killed copy leaves nothing stale behind.
class SaveFolderLock {
public:
    enum class Outcome { Held, Busy, Unavailable };

    // Busy when another process holds it; Unavailable when the folder or its lock file
    // cannot be made (the store then fails on its own terms). `lock` is set when Held.
    static Outcome Acquire(const std::filesystem::path& folder, std::unique_ptr<SaveFolderLock>& lock,
                           std::string& why);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    static constexpr const char* kFileName = "brimhaul.lock";

private:
    explicit SaveFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace brim
