#include "sync/store/sql/database_files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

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

// Space for one file of SQLite's file layer, as SQLite itself allocates it.
using FileSpace = std::unique_ptr<sqlite3_file, decltype(&sqlite3_free)>;

FileSpace fileSpaceFor(const sqlite3_vfs& vfs) {
    auto* file = static_cast<sqlite3_file*>(sqlite3_malloc(vfs.szOsFile));
    if (file != nullptr) std::memset(file, 0, static_cast<size_t>(vfs.szOsFile));
    return FileSpace(file, &sqlite3_free);
}

// Up to count bytes from the start of an open file; none when it cannot be read.
std::optional<std::string> readStartOf(sqlite3_file& file, size_t count) {
    sqlite3_int64 size = 0;
    if (file.pMethods->xFileSize(&file, &size) != SQLITE_OK) return std::nullopt;
    std::string bytes(std::min(count, static_cast<size_t>(std::max<sqlite3_int64>(size, 0))), '\0');
    if (bytes.empty()) return bytes;
    // A short read fills the missing bytes with zeros: the file was cut short meanwhile.
    const int resultCode = file.pMethods->xRead(&file, bytes.data(), static_cast<int>(bytes.size()), 0);
    if (resultCode != SQLITE_OK && resultCode != SQLITE_IOERR_SHORT_READ) return std::nullopt;
    return bytes;
}

}  // namespace

FileStart readFileStart(const std::string& path, size_t count) {
    FileStart result;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs == nullptr) return result;
    const FileSpace file = fileSpaceFor(*vfs);
    if (file == nullptr) return result;
    // As the main database file, so that the file layer knows it as the one its connections lock.
    int openedFlags = 0;
    const int opened =
        vfs->xOpen(vfs, path.c_str(), file.get(), SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &openedFlags);
    if (opened == SQLITE_OK) {
        result.opened = true;
        const auto bytes = readStartOf(*file, count);
        result.read = bytes.has_value();
        if (bytes) result.bytes = *bytes;
    }
    // The file layer may hand back a file to close even when the open failed.
    if (file->pMethods != nullptr) file->pMethods->xClose(file.get());
    return result;
}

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
