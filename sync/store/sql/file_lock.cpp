#include "sync/store/sql/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "sync/store/sql/sql_exception.h"

namespace com::kurno::sync::store::sql {

namespace {

constexpr std::chrono::milliseconds kPollInterval{2};

bool tryLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return false;
        throw SqlException(std::string("Could not lock the database's lock file: ") + std::strerror(errno));
    }
    return true;
}

}  // namespace

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait) {
    // Non-blocking open: whatever sits at the path (a FIFO, say) cannot hold the opener up.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        throw SqlException("Could not open the database's lock file: " + std::string(std::strerror(errno)));
    }
    // Polled rather than blocking, so that a process that hangs while holding the lock makes the
    // others fail loudly instead of hanging with it.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    try {
        while (!tryLock(fd_)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                throw SqlException("Timed out waiting for another process to finish opening the database");
            }
            std::this_thread::sleep_for(kPollInterval);
        }
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

FileLock::~FileLock() {
    ::close(fd_);  // releases the lock
}

}  // namespace com::kurno::sync::store::sql
