#include "sync/store/db/driver_factory.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "sync/client/log.h"
#include "sync/store/db/db_password_manager.h"
#include "sync/store/schema/schema.h"
#include "sync/store/sql/database_files.h"

namespace com::kurno::sync::data::db {

namespace {

constexpr const char* kReadFailure = "Failed to read first bytes of database file: ";

// The first bytes of the file, up to a line end; none when the file is empty.
std::optional<std::string> readHeader(const std::string& path, int readSize) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw std::runtime_error("Failed to open database file");
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw std::runtime_error("Failed to open database file");
    std::string buffer(static_cast<size_t>(readSize), '\0');
    const char* line = std::fgets(buffer.data(), readSize, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw std::runtime_error("Failed to read database file");
    if (line == nullptr) return std::nullopt;
    return std::string(buffer.c_str());
}

}  // namespace

std::shared_ptr<store::sql::SqlDriver> DriverFactory::createDriver() const {
    const std::string key = DBPasswordManager(directory_).createOrDecryptKey();
    removeUnencryptedDatabase(key);

    store::sql::DriverConfiguration configuration;
    configuration.name = name_;
    configuration.basePath = directory_;
    configuration.version = store::vevuzov::Schema::version;
    configuration.create = [](store::sql::SqlExecutor& driver) {
        store::vevuzov::Schema::instance().create(driver);
    };
    configuration.upgrade = [](store::sql::SqlExecutor& driver, int32_t oldVersion, int32_t newVersion) {
        store::vevuzov::Schema::instance().migrate(driver, oldVersion, newVersion);
    };
    configuration.key = key;
    configuration.busyTimeoutMs = 5000;
    return std::make_shared<store::sql::SqlDriver>(std::move(configuration));
}

void DriverFactory::removeUnencryptedDatabase(const std::string& key) const {
    const std::string path = getDatabaseFilePath();
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return;
    std::optional<std::string> header;
    try {
        header = readHeader(path, kHeaderReadSize);
    } catch (const std::exception& error) {
        client::logWarning(std::string(kReadFailure) + error.what());
        return;
    }
    if (header && *header == kPlainHeader && !key.empty()) {
        // A database in the clear cannot be keyed afterwards; a new, encrypted one replaces it.
        client::logInfo("Removing sync database");
        store::sql::removeDatabaseFiles(path);
    }
}

}  // namespace com::kurno::sync::data::db
