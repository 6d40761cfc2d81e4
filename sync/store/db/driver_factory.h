#pragma once

#include <memory>
#include <string>

#include "sync/store/sql/sql_driver.h"

namespace com::kurno::sync::data::db {

// Builds the keyed driver of the sync database file `name` in `directory`.
class DriverFactory {
public:
    // The text at the start of a database file that SQLite wrote in the clear.
    static constexpr std::string_view kPlainHeader = "SQLite format";
    static constexpr int kHeaderReadSize = 14;

    DriverFactory(std::string name, std::string directory)
        : name_(std::move(name)), directory_(std::move(directory)) {}

    // Gets the key, removes a database left in the clear, and configures the driver (schema
    // version 3, write-ahead log, busy timeout 5000 ms). Opens no connection.
    std::shared_ptr<store::sql::SqlDriver> createDriver() const;

    std::string getDatabaseFilePath() const { return directory_ + "/" + name_; }

private:
    void removeUnencryptedDatabase(const std::string& key) const;

    std::string name_;
    std::string directory_;
};

}  // namespace com::kurno::sync::data::db
