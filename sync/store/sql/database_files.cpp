#include "sync/store/sql/database_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "sync/store/sql/sql_exception.h"

namespace com::kurno::sync::store::sql {

namespace {

constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// rename() that fails with EEXIST instead of replacing the target. Falls back to link() and
// unlink() on file systems without RENAME_NOREPLACE.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

[[noreturn]] void failToSetAside(const std::string& path) {
    throw SqlException("Could not set aside " + path + ": " + std::strerror(errno));
}

std::string candidate(const std::string& path, const std::string& tag, int attempt) {
    return path + "." + tag + (attempt > 1 ? "-" + std::to_string(attempt) : "");
}

bool anyTaken(const std::string& target) {
    if (exists(target)) return true;
    for (const char* suffix : kCompanionSuffixes) {
        if (exists(target + suffix)) return true;
    }
    return false;
}

}  // namespace

void removeDatabaseFiles(const std::string& databasePath) {
    ::unlink(databasePath.c_str());
    for (const char* suffix : kCompanionSuffixes) {
        ::unlink((databasePath + suffix).c_str());
    }
}

std::string setFileAside(const std::string& path, const std::string& tag) {
    for (int attempt = 1;; ++attempt) {
        const std::string target = candidate(path, tag, attempt);
        if (exists(target)) continue;
        if (renameWithoutReplacing(path, target)) return target;
        if (errno != EEXIST) failToSetAside(path);
    }
}

std::string setDatabaseFilesAside(const std::string& databasePath, const std::string& tag) {
    for (int attempt = 1;; ++attempt) {
        const std::string target = candidate(databasePath, tag, attempt);
        if (anyTaken(target)) continue;
        if (!renameWithoutReplacing(databasePath, target)) {
            if (errno == EEXIST) continue;
            failToSetAside(databasePath);
        }
        for (const char* suffix : kCompanionSuffixes) {
            const std::string companion = databasePath + suffix;
            if (exists(companion) && !renameWithoutReplacing(companion, target + suffix)) {
                failToSetAside(companion);
            }
        }
        return target;
    }
}

}  // namespace com::kurno::sync::store::sql
