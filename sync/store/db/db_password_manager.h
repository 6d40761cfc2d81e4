#pragma once

#include <string>

#include "sync/store/db/key_file.h"

#include "sync/data/model/exception.h"

namespace com::kurno::sync::data::db {

// The database key could not be read, made or kept. The database is then not opened at all:
// without its key it would be written in the clear.
class DatabaseKeyException : public util::KurnoException {
public:
    explicit DatabaseKeyException(const std::string& message)
        : util::KurnoException(message, "com.kurno.sync.data.db.DatabaseKeyException") {}
};

// What lies at the key file's path.
enum class KeyFileState {
    Missing,   // nothing
    Intact,    // a regular file of exactly RAW_KEY_SIZE bytes
    Damaged,   // a regular file of any other size: the key it held is lost
    Unusable,  // something else (a directory, a FIFO, a file that cannot be looked at)
};

// Makes and keeps the database key: 16 random bytes in the key file below the database
// directory, handed to SQLite as 32 upper-case hexadecimal digits.
class DBPasswordManager {
public:
    explicit DBPasswordManager(std::string directory) : directory_(std::move(directory)) {}

    // The key text, from the key file or from a new key file. Fails (after an ERROR log line)
    // when the key cannot be read, made or written, and when the key file is not a regular file
    // of exactly RAW_KEY_SIZE bytes: no other file is taken for a key.
    std::string createOrDecryptKey() const;

    // Looks at the key file without opening it.
    KeyFileState keyFileState() const;

    std::string keyDirectoryPath() const;
    std::string keyFilePath() const;

private:
    std::string readKey(const std::string& path) const;
    std::string createKey(const std::string& path) const;
    [[noreturn]] static void fail(const std::string& message);

    std::string directory_;
};

}  // namespace com::kurno::sync::data::db
