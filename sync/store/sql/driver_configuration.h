#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sync/store/sql/sql_executor.h"

namespace com::kurno::sync::store::sql {

// What a driver needs to open, key, create and migrate one database file.
struct DriverConfiguration {
    std::string name;      // file name, without a path separator
    std::string basePath;  // directory of the file
    int32_t version = 0;   // schema version the code expects
    // Runs on the first connection of a database without a version.
    std::function<void(SqlExecutor&)> create;
    // Runs on the first connection of a database of an older version: (old, new).
    std::function<void(SqlExecutor&, int32_t, int32_t)> upgrade;
    std::string key;  // the key pragma's text; never empty
    int busyTimeoutMs = 5000;
    // A lock file (see FileLock) held while the first connection creates or migrates the schema,
    // so that processes opening the same database never see it half made; empty: none.
    std::string setUpLockPath;

    // The base path and the name joined with one "/".
    std::string databasePath() const;
};

}  // namespace com::kurno::sync::store::sql
