#pragma once

#include <string>

namespace com::kurno::sync::store::sql {

// Removes a database file together with its write-ahead log and shared-memory index: a log
// left behind would be replayed into, or leak the contents of, the database that replaces it.
void removeDatabaseFiles(const std::string& databasePath);

}  // namespace com::kurno::sync::store::sql
