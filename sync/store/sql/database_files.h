#pragma once

#include <string>

namespace com::kurno::sync::store::sql {

// Removes a database file together with its write-ahead log and shared-memory index: a log
// left behind would be replayed into, or leak the contents of, the database that replaces it.
void removeDatabaseFiles(const std::string& databasePath);

// Renames path to path + "." + tag (or, when that name is taken, path + "." + tag + "-2", "-3",
// ...), never replacing an existing file. Answers the new path; fails with SqlException.
std::string setFileAside(const std::string& path, const std::string& tag);

// The same for a database file together with its -wal, -shm and -journal files, which keep their
// suffixes after the new name so that SQLite still finds them beside it. The main file goes
// first; when a companion cannot follow, the failure is raised, since a new database at the old
// path must never meet an old log.
std::string setDatabaseFilesAside(const std::string& databasePath, const std::string& tag);

}  // namespace com::kurno::sync::store::sql
