#include "sync/store/db/driver_factory.h"

#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "sync/client/log.h"
#include "sync/store/db/db_password_manager.h"
#include "sync/store/db/key_file.h"
#include "sync/store/schema/schema.h"
#include "sync/store/sql/database_files.h"
#include "sync/store/sql/file_lock.h"

namespace com::kurno::sync::data::db {

namespace {

constexpr const char* kReadFailure = "Failed to read first bytes of database file: ";

// The first bytes of the file, up to a line end or a zero byte; none when the file is empty.
std::optional<std::string> readHeader(const std::string& path, int readSize) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw std::runtime_error("Failed to open database file");
    }
    // Never through a descriptor of its own: closing one would drop the locks of every opening of
    // the database in this process.
    const auto start = store::sql::readFileStart(path, static_cast<size_t>(readSize - 1));
    if (!start.opened) throw std::runtime_error("Failed to open database file");
    if (!start.read) throw std::runtime_error("Failed to read database file");
    if (start.bytes.empty()) return std::nullopt;
    const size_t lineEnd = start.bytes.find('\n');
    const std::string line = lineEnd == std::string::npos ? start.bytes : start.bytes.substr(0, lineEnd + 1);
    return line.substr(0, line.find('\0'));
}

// A regular file that is not a database in the clear: what the lost key may have encrypted.
// Anything else at the path is left to the pre-open check and the driver.
bool holdsEncryptedDatabase(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    try {
        return readHeader(path, DriverFactory::kHeaderReadSize) != DriverFactory::kPlainHeader;
    } catch (const std::exception&) {
        return true;  // unreadable now, but perhaps the user's data: kept, not replaced
    }
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The current time in UTC to the second, as in 20261214T215135Z.
std::string utcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text, length);
}

}  // namespace

std::shared_ptr<store::sql::SqlDriver> DriverFactory::createDriver() const {
    createDirectories(directory_);  // a failure shows as the lock file's
    std::string key;
    {
        // Another process opening the same profile must not see the key made but not yet
        // written, nor a database file whose key is about to be made.
        const store::sql::FileLock lock(getLockFilePath());
        // Keys are made only under this lock, so a temporary key file seen now was left by an
        // opener that died while making its key.
        removeUnfinishedFilesOf(DBPasswordManager(directory_).keyFilePath());
        key = keyForDatabase();
        removeUnencryptedDatabase(key);
    }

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
    configuration.setUpLockPath = getLockFilePath();
    return std::make_shared<store::sql::SqlDriver>(std::move(configuration));
}

std::string DriverFactory::keyForDatabase() const {
    const DBPasswordManager keys(directory_);
    const KeyFileState state = keys.keyFileState();
    const bool databaseExists = holdsEncryptedDatabase(getDatabaseFilePath());
    if (state == KeyFileState::Damaged || (state == KeyFileState::Missing && databaseExists)) {
        setAsideLostKey(keys, state == KeyFileState::Damaged, databaseExists);
    }
    return keys.createOrDecryptKey();
}

void DriverFactory::setAsideLostKey(const DBPasswordManager& keys, bool keyFileDamaged,
                                    bool databaseExists) const {
    // Nothing is deleted: the files are kept beside their old names, for a key file that turns
    // up again or for recovery by hand, and a new profile store begins.
    const std::string tag = "lost-" + utcTimestamp();
    std::string message = keyFileDamaged
                              ? "The database key file is damaged (it does not hold a key of 16 bytes)"
                              : "The database key file is missing";
    if (databaseExists) {
        const std::string kept = store::sql::setDatabaseFilesAside(getDatabaseFilePath(), tag);
        message += "; the sync database it opened was kept as " + fileNameOf(kept);
    }
    if (keyFileDamaged) {
        const std::string kept = store::sql::setFileAside(keys.keyFilePath(), tag);
        message += "; the key file was kept as " + fileNameOf(kept);
    }
    client::logWarning(message + "; starting with a new key" + (databaseExists ? " and a new database" : ""));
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
