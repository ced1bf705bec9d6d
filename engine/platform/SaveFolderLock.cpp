/*
 * Guards a save folder with a non-blocking exclusive flock on a file inside it, held while the
 * returned object keeps the descriptor open.
 */
#include "engine/platform/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace brim {

SaveFolderLock::Outcome SaveFolderLock::Acquire(const std::filesystem::path& folder,
                                                std::unique_ptr<SaveFolderLock>& lock, std::string& why) {
    std::error_code ec;
    // An error here is not checked; a missing folder makes the open below fail.
    std::filesystem::create_directories(folder, ec);
    const std::string path = (folder / kFileName).string();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = path + ": " + std::strerror(errno);
        return Outcome::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int err = errno;
        close(fd);
        why = path + ": " + std::strerror(err);
        return err == EWOULDBLOCK ? Outcome::Busy : Outcome::Unavailable;
    }
    lock.reset(new SaveFolderLock(fd));
    return Outcome::Held;
}

// Closing the descriptor releases the lock; the file itself stays.
SaveFolderLock::~SaveFolderLock() { close(fd_); }

}  // namespace brim
