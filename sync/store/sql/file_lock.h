#pragma once

#include <chrono>
#include <string>

namespace com::kurno::sync::store::sql {

// An exclusive advisory lock (flock) on a lock file, held for the object's lifetime. Processes
// that share a database take it around the steps that must not interleave: making the key and
// creating or migrating the schema. The lock file itself is never removed: removing it would let
// two processes lock two different files of the same name.
class FileLock {
public:
    // How long an opener waits for another one before it gives up.
    static constexpr std::chrono::milliseconds kDefaultWait{60000};

    // Creates the lock file (mode 0600) when missing and waits up to `wait` for the lock; fails
    // with SqlException when the file cannot be opened or the lock is not had in time.
    explicit FileLock(const std::string& path, std::chrono::milliseconds wait = kDefaultWait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

}  // namespace com::kurno::sync::store::sql
