/*
 * Holds an exclusive flock on a file in the data home for an object's lifetime: Take opens and
 * locks the descriptor, and the destructor closes it to let the lock go.
 */
#include "platform/DataHomeLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Quorvane {

DataHomeLock::~DataHomeLock() {
    ::close(fd_);
}

std::unique_ptr<DataHomeLock> DataHomeLock::Take(const std::filesystem::path& dataHome, std::string& error) {
    // The file may stay behind after a run; only the lock on it counts, not its existence.
    const std::filesystem::path file = dataHome / "game.lock";
    // Close-on-exec: a program the game starts must not keep the player's lock after the game ends.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot lock the data home " + dataHome.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "another copy of the game is playing on the data home " + dataHome.string()
                                   : "cannot lock the data home " + dataHome.string() + ": " + std::strerror(why);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<DataHomeLock>(new DataHomeLock(fd));
}

}  // namespace Quorvane
