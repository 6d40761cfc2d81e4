#pragma once

#include <memory>
#include <string>

#include "sync/store/sql/sql_driver.h"

namespace com::kurno::sync::data::db {

class DBPasswordManager;

// Builds the keyed driver of the sync database file `name` in `directory`.
class DriverFactory {
public:
    // The text at the start of a database file that SQLite wrote in the clear.
    static constexpr std::string_view kPlainHeader = "SQLite format";
    static constexpr int kHeaderReadSize = 14;

    DriverFactory(std::string name, std::string directory)
        : name_(std::move(name)), directory_(std::move(directory)) {}

    // Under the profile's lock file: removes the temporary key files of openers that died while
    // making the key, gets the key (a lost key sets the old database aside, see keyForDatabase)
    // and removes a database left in the clear. Then configures the driver
    // (schema version 3, write-ahead log, busy timeout 5000 ms, schema set-up under the same lock
    // file). Opens no connection.
    std::shared_ptr<store::sql::SqlDriver> createDriver() const;

    std::string getDatabaseFilePath() const { return directory_ + "/" + name_; }
    // The lock file in the database's directory that openers of the same profile share.
    std::string getLockFilePath() const { return getDatabaseFilePath() + ".lock"; }

private:
    // The key of the database file. When the key file is missing while a database file exists,
    // or is not exactly the 16 bytes of a key, the key is lost: the database (with its log) and
    // the damaged key file are renamed aside with a time stamp, a WARNING says so, and a new key
    // is made. Any other database the key cannot read is left for the driver to refuse.
    std::string keyForDatabase() const;
    void setAsideLostKey(const DBPasswordManager& keys, bool keyFileDamaged, bool databaseExists) const;
    void removeUnencryptedDatabase(const std::string& key) const;

    std::string name_;
    std::string directory_;
};

}  // namespace com::kurno::sync::data::db
