#pragma once

#include <cstddef>
#include <string>

namespace com::kurno::sync::store::sql {

// Removes a database file together with its write-ahead log and shared-memory index: a log
// left behind would be replayed into, or leak the contents of, the database that replaces it.
void removeDatabaseFiles(const std::string& databasePath);

// What readFileStart found.
struct FileStart {
    bool opened = false;
    bool read = false;
    // The first bytes asked for, fewer when the file is shorter; bytes of a file cut short while
    // being read are zero.
    std::string bytes;
};

// Reads the first `count` bytes of a database file through SQLite's own file layer, never through
// a descriptor of its own: closing any descriptor of a file drops every POSIX lock the process
// holds on it, among them the lock by which each opening of the database here tells other
// processes that it still uses the write-ahead log. Without it, another process that believes
// itself the last user folds the log in and deletes it under the openings here, whose later
// commits then reach no other process. SQLite keeps such a descriptor open until the process's
// locks on the file are gone.
FileStart readFileStart(const std::string& path, size_t count);

// Renames path to path + "." + tag (or, when that name is taken, path + "." + tag + "-2", "-3",
// ...), never replacing an existing file. Answers the new path; fails with SqlException.
std::string setFileAside(const std::string& path, const std::string& tag);

// The same for a database file together with its -wal, -shm and -journal files, which keep their
// suffixes after the new name so that SQLite still finds them beside it. The main file goes
// first; when a companion cannot follow, the failure is raised, since a new database at the old
// path must never meet an old log.
std::string setDatabaseFilesAside(const std::string& databasePath, const std::string& tag);

}  // namespace com::kurno::sync::store::sql
