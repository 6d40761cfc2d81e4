/*
 * Checks the encrypted sync store on real files in temporary directories. It covers encryption at
 * rest, how the key file is made and reused, and what happens when the key is missing, damaged or
 * unreadable. It also covers the check that removes a plain database before opening, and leftover
 * temporary key files. Further cases show that a database its key cannot read is left untouched,
 * that cipher settings are pinned against other process defaults, and that close is harmless
 * twice. The last test checks the key file helpers on their own.
 */
#include "sync/store/db/database.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sync/store/db/db_password_manager.h"
#include "sync/store/db/driver_factory.h"
#include "sync/store/db/key_file.h"
#include "sync/store/sql/sql_exception.h"
#include "sync/store/store_test_support.h"

namespace com::kurno::sync::data::db {
namespace {

using client::LogLevel;
using store::testing::kDatabaseName;
using store::testing::rawConnection;
using store::testing::readBytes;
using store::testing::ScopedLogger;
using store::testing::TemporaryDirectory;
using store::testing::writeBytes;

// Marker text written into stored rows, so that raw file bytes can be searched for it.
const std::string kSecret = "correct-horse-battery-staple-9f3a";
// The 16-byte header of an unencrypted SQLite file, with its final NUL. The length is given
// explicitly because a plain literal would stop at the NUL.
const std::string kPlainHeader("SQLite format 3\0", 16);

// Where the key file lives under a profile directory; the tests read, damage or replace it there.
std::string keyFileOf(const TemporaryDirectory& directory) {
    return directory.path() + "/config/.cache/data.enc";
}

TEST(DatabaseTest, NothingStoredIsReadableOnDisk) {
    TemporaryDirectory directory;
    Database database;
    auto sync = database.open(kDatabaseName, directory.path());
    sync->syncManagerSettingsQueries().setSetting("privateKey", kSecret);
    sync->historyQueries().insert("h1", "{\"url\":\"" + kSecret + "\"}", 1, false);

    // Both files are looked at while the database is open, with the write-ahead log still full.
    const std::string db = readBytes(directory.file(kDatabaseName));
    const std::string wal = readBytes(directory.file(std::string(kDatabaseName) + "-wal"));
    ASSERT_GE(db.size(), 16u);
    // Different first 16 bytes mean page 1 is not a plain SQLite page.
    EXPECT_NE(db.substr(0, 16), kPlainHeader);
    EXPECT_EQ(db.find(kSecret), std::string::npos);
    EXPECT_FALSE(wal.empty());
    EXPECT_EQ(wal.find(kSecret), std::string::npos);
    // Not even a table name of the schema appears in the log.
    EXPECT_EQ(wal.find("SynchedPasswordEntity"), std::string::npos);  // not even the schema
    database.close();

    // The same file under another key cannot be read.
    auto stranger =
        store::sql::Connection::open(directory.file(kDatabaseName), "FFEEDDCCBBAA99887766554433221100",
                                     store::sql::ConnectionRole::Writer, 5000);
    EXPECT_FALSE(stranger->canReadDatabase());
    EXPECT_THROW(stranger->readText("SELECT count(*) FROM SyncManagerSettings"), store::sql::SqlException);
}

TEST(DatabaseTest, TheKeyFileIsMadeOnceWithMode0600AndSixteenBytes) {
    TemporaryDirectory directory;
    const std::string first = DBPasswordManager(directory.path()).createOrDecryptKey();
    EXPECT_EQ(first.size(), 32u);
    // Only uppercase hexadecimal digits appear.
    EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    struct stat status {};
    ASSERT_EQ(::stat(keyFileOf(directory).c_str(), &status), 0);
    // Only the permission bits are compared: read and write for the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, 16);
    const std::string bytes = readBytes(keyFileOf(directory));
    // A second manager reads the existing key instead of making a new one.
    EXPECT_EQ(DBPasswordManager(directory.path()).createOrDecryptKey(), first);

    // Reopening the database keeps key and data.
    {
        // Block scope, so the destructor closes this database before the reopen below.
        Database database;
        database.open(kDatabaseName, directory.path())->offsetQueries().insertOffset("tab", "t1");
    }
    Database database;
    auto sync = database.open(kDatabaseName, directory.path());
    EXPECT_EQ(sync->offsetQueries().getOffset("tab").executeAsOne().offset_value(), "t1");
    // Reopening does not rewrite the key file.
    EXPECT_EQ(readBytes(keyFileOf(directory)), bytes);
    // Only data.enc remains in the key directory after both opens.
    for (const auto& entry : std::filesystem::directory_iterator(directory.path() + "/config/.cache")) {
        EXPECT_EQ(entry.path().filename(), "data.enc");  // no temporary file left behind
    }
}

TEST(DatabaseTest, AKeyThatCannotBeHadFailsTheOpenInsteadOfWritingInTheClear) {
    struct Case {
        const char* name;
        void (*prepare)(const TemporaryDirectory&);
        const char* logged;
    };
    // First case: a directory in place of the key file makes the read fail. Second case: a regular
    // file named config makes the key directory impossible to create.
    const Case cases[] = {
        {"key file is a directory",
         [](const TemporaryDirectory& directory) {
             std::filesystem::create_directories(keyFileOf(directory));
         },
         "An error occurred while reading the key from the file"},
        {"key directory below a regular file",
         [](const TemporaryDirectory& directory) {
             writeBytes(directory.path() + "/config", "not a directory");
         },
         "An error occurred while creating the file for the key"},
    };
    for (const auto& each : cases) {
        TemporaryDirectory directory;
        each.prepare(directory);
        ScopedLogger logger;
        Database database;
        // The open throws DatabaseKeyException, with the matching error logged.
        EXPECT_THROW(database.open(kDatabaseName, directory.path()), DatabaseKeyException) << each.name;
        EXPECT_TRUE(logger.recorder().saw(LogLevel::ERROR, each.logged)) << each.name;
        // No database file was created, so nothing was written without a key.
        EXPECT_FALSE(std::filesystem::exists(directory.file(kDatabaseName))) << each.name;
        EXPECT_EQ(database.database(), nullptr);
    }
}

TEST(DatabaseTest, ThePreOpenCheckRemovesOnlyADatabaseInTheClear) {
    struct Case {
        const char* name;
        std::string contents;
        bool removed;
    };
    // Only a file starting with the whole plain header is removed. A file shorter than it, a file
    // with other bytes, or an empty file is kept.
    const Case cases[] = {
        {"plain header", kPlainHeader + std::string(100, 'x'), true},
        {"shorter than the header", "SQLite", false},
        {"other first bytes", "Something else entirely", false},
        {"empty file", "", false},
    };
    for (const auto& each : cases) {
        TemporaryDirectory directory;
        DBPasswordManager(directory.path()).createOrDecryptKey();
        writeBytes(directory.file(kDatabaseName), each.contents);
        // A stale write-ahead log beside the database is removed together with it.
        writeBytes(directory.file(std::string(kDatabaseName) + "-wal"), "old log");
        ScopedLogger logger;
        // Building the driver alone runs the check, without opening a connection.
        auto driver = DriverFactory(kDatabaseName, directory.path()).createDriver();
        EXPECT_EQ(!std::filesystem::exists(directory.file(kDatabaseName)), each.removed) << each.name;
        EXPECT_EQ(logger.recorder().saw(LogLevel::INFO, "Removing sync database"), each.removed) << each.name;
        if (each.removed) {
            EXPECT_FALSE(std::filesystem::exists(directory.file(std::string(kDatabaseName) + "-wal")));
        } else {
            EXPECT_EQ(readBytes(directory.file(kDatabaseName)), each.contents) << each.name;
            // Kept files cause no log entry at all.
            EXPECT_TRUE(logger.recorder().events().empty()) << each.name;
        }
    }
}

TEST(DatabaseTest, APlainDatabaseIsReplacedByAFreshEncryptedOne) {
    TemporaryDirectory directory;
    // Plain header plus 4080 zero bytes makes a 4096-byte plain file.
    writeBytes(directory.file(kDatabaseName), kPlainHeader + std::string(4080, '\0'));
    Database database;
    auto sync = database.open(kDatabaseName, directory.path());
    // The plain file was replaced, not opened, so the new database is empty.
    EXPECT_TRUE(sync->historyQueries().getAll().executeAsList().empty());
    EXPECT_NE(readBytes(directory.file(kDatabaseName)).substr(0, 16), kPlainHeader);
}

TEST(DatabaseTest, ADatabaseFileThatCannotBeOpenedIsLeftAloneWithAWarning) {
    TemporaryDirectory directory;
    // A directory in place of the database file cannot be read. The driver is still built, with a
    // warning, and the directory stays.
    std::filesystem::create_directories(directory.file(kDatabaseName));
    ScopedLogger logger;
    DriverFactory(kDatabaseName, directory.path()).createDriver();
    EXPECT_TRUE(logger.recorder().saw(
        LogLevel::WARNING, "Failed to read first bytes of database file: Failed to open database file"));
    EXPECT_TRUE(std::filesystem::is_directory(directory.file(kDatabaseName)));
}

bool sawWarningStartingWith(const ::kurno::testing::RecordingLogger& recorder, const std::string& prefix) {
    for (const auto& event : recorder.events()) {
        // std::string::starts_with("") is always true, so an empty prefix asks whether any warning
        // was logged at all.
        if (event.level == LogLevel::WARNING && event.message.starts_with(prefix)) return true;
    }
    return false;
}

// The files in the directory whose names begin with prefix.
std::vector<std::string> filesStartingWith(const TemporaryDirectory& directory,
                                           const std::string& subdirectory, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path() + subdirectory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    // Sorted so that the results come in a fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

// A closed database holding the offset "t1" of "tab"; answers its key text.
std::string makeDatabaseWithOneRow(const TemporaryDirectory& directory) {
    Database database;
    database.open(kDatabaseName, directory.path())->offsetQueries().insertOffset("tab", "t1");
    database.close();
    // Read after close: createOrDecryptKey answers the existing key rather than making one.
    return DBPasswordManager(directory.path()).createOrDecryptKey();
}

TEST(DatabaseTest, ALostKeySetsTheOldDatabaseAsideKeptWholeAndStartsANewOne) {
    struct Case {
        const char* name;
        std::optional<std::string> (*damage)(const std::string& key);  // the new key file, none: removed
        const char* warning;
    };
    // The key file is missing, or it holds 8, 17, 1 or 0 bytes. All the damaged ones differ from
    // the 16 bytes a key needs.
    const Case cases[] = {
        {"key file missing", [](const std::string&) { return std::optional<std::string>(); },
         "The database key file is missing; the sync database it opened was kept as profile_sync.db.lost-"},
        {"key file cut to 8 bytes", [](const std::string& key) { return std::optional(key.substr(0, 8)); },
         "The database key file is damaged (it does not hold a key of 16 bytes); the sync database it opened "
         "was kept as profile_sync.db.lost-"},
        {"key file grown to 17 bytes", [](const std::string& key) { return std::optional(key + "x"); },
         "The database key file is damaged"},
        {"key file of one byte", [](const std::string&) { return std::optional<std::string>("k"); },
         "The database key file is damaged"},
        {"empty key file", [](const std::string&) { return std::optional<std::string>(""); },
         "The database key file is damaged"},
    };
    for (const auto& each : cases) {
        TemporaryDirectory directory;
        const std::string keyText = makeDatabaseWithOneRow(directory);
        // The database bytes are taken before the open, to compare with the copy set aside.
        const std::string databaseBytes = readBytes(directory.file(kDatabaseName));
        const auto damagedKey = each.damage(readBytes(keyFileOf(directory)));
        // Removed first, so that a damaged key is written as a new file.
        std::filesystem::remove(keyFileOf(directory));
        if (damagedKey) writeBytes(keyFileOf(directory), *damagedKey);

        ScopedLogger logger;
        Database database;
        auto sync = database.open(kDatabaseName, directory.path());

        // A new, empty database under a new key of 16 bytes.
        EXPECT_EQ(sync->offsetQueries().getOffset("tab").executeAsOneOrNull(), std::nullopt) << each.name;
        sync->offsetQueries().insertOffset("tab", "t2");
        EXPECT_EQ(readBytes(keyFileOf(directory)).size(), 16u) << each.name;
        // A new key was made, different from the old one.
        EXPECT_NE(DBPasswordManager(directory.path()).createOrDecryptKey(), keyText) << each.name;
        EXPECT_TRUE(sawWarningStartingWith(logger.recorder(), each.warning)) << each.name;

        // The old database is kept byte for byte, and its rows are there for the old key.
        const auto keptDatabases = filesStartingWith(directory, "", std::string(kDatabaseName) + ".lost-");
        ASSERT_EQ(keptDatabases.size(), 1u) << each.name;
        EXPECT_EQ(readBytes(directory.file(keptDatabases[0])), databaseBytes) << each.name;
        // The set-aside file still opens under the old key text and holds its row.
        auto old = store::sql::Connection::open(directory.file(keptDatabases[0]), keyText,
                                                store::sql::ConnectionRole::Reader, 5000);
        EXPECT_EQ(old->readText("SELECT offset_value FROM offset WHERE entity_key = 'tab'"), "t1")
            << each.name;

        // So is a damaged key file, beside the new one.
        const auto keptKeys = filesStartingWith(directory, "/config/.cache", "data.enc.lost-");
        // A missing key file leaves nothing to keep; a damaged one is kept once.
        ASSERT_EQ(keptKeys.size(), damagedKey ? 1u : 0u) << each.name;
        if (damagedKey) {
            EXPECT_EQ(readBytes(directory.path() + "/config/.cache/" + keptKeys[0]), *damagedKey)
                << each.name;
        }
    }
}

TEST(DatabaseTest, ADamagedKeyFileWithoutADatabaseIsSetAsideForANewKey) {
    TemporaryDirectory directory;
    std::filesystem::create_directories(directory.path() + "/config/.cache");
    writeBytes(keyFileOf(directory), "k");
    ScopedLogger logger;
    Database database;
    // With no database beside it, the damaged key is set aside and a new key is made. The open
    // then succeeds.
    database.open(kDatabaseName, directory.path())->offsetQueries().insertOffset("tab", "t1");
    EXPECT_TRUE(
        sawWarningStartingWith(logger.recorder(),
                               "The database key file is damaged (it does not hold a key of 16 bytes); the "
                               "key file was kept as data.enc.lost-"));
    EXPECT_EQ(readBytes(keyFileOf(directory)).size(), 16u);
    const auto keptKeys = filesStartingWith(directory, "/config/.cache", "data.enc.lost-");
    ASSERT_EQ(keptKeys.size(), 1u);
    EXPECT_EQ(readBytes(directory.path() + "/config/.cache/" + keptKeys[0]), "k");
}

TEST(DatabaseTest, TemporaryKeyFilesOfAnOpenerThatDiedAreRemovedAtTheNextOpen) {
    // What an opener killed while making the key leaves beside the key file: mkstemp's name,
    // with none, some or all of the key bytes in it.
    const std::vector<std::string> leftovers = {"data.enc.aB3xZ9", "data.enc.000000", "data.enc.QWERTY"};
    // Names that only look alike, and files set aside on purpose: kept.
    const std::vector<std::string> others = {"data.enc.lost-20260101T000000Z",
                                             "data.enc.aB3xZ",
                                             "data.enc.aB3xZ9a",
                                             "data.enc.aB3-Z9",
                                             "data.encXaB3xZ9",
                                             "other.aB3xZ9"};
    // Runs once on a fresh profile and once with an existing key and database, which must both
    // survive the cleanup.
    for (const bool keyExists : {false, true}) {
        TemporaryDirectory directory;
        const std::string keyDirectory = directory.path() + "/config/.cache/";
        std::optional<std::string> key;
        if (keyExists) key = makeDatabaseWithOneRow(directory);
        std::filesystem::create_directories(keyDirectory);
        for (const auto& name : leftovers)
            writeBytes(keyDirectory + name, std::string(static_cast<size_t>(RAW_KEY_SIZE) / 2, 'k'));
        for (const auto& name : others)
            writeBytes(keyDirectory + name, "kept");
        // A directory whose name fits the pattern is not removed.
        std::filesystem::create_directories(keyDirectory + "data.enc.Dir123");  // not a file of ours

        ScopedLogger logger;
        Database database;
        auto sync = database.open(kDatabaseName, directory.path());

        for (const auto& name : leftovers)
            EXPECT_FALSE(std::filesystem::exists(keyDirectory + name))
                << name << " key exists: " << keyExists;
        for (const auto& name : others)
            EXPECT_EQ(readBytes(keyDirectory + name), "kept") << name << " key exists: " << keyExists;
        EXPECT_TRUE(std::filesystem::is_directory(keyDirectory + "data.enc.Dir123"));
        EXPECT_EQ(readBytes(keyFileOf(directory)).size(), 16u);
        if (key) {
            // The existing key is reused, so the old row stays readable.
            EXPECT_EQ(DBPasswordManager(directory.path()).createOrDecryptKey(), *key);
            EXPECT_EQ(sync->offsetQueries().getOffset("tab").executeAsOne().offset_value(), "t1");
        }
        // Removing leftovers logs no warning.
        EXPECT_FALSE(sawWarningStartingWith(logger.recorder(), "")) << "key exists: " << keyExists;
    }
}

TEST(DatabaseTest, ADatabaseTheKeyCannotReadRaisesTheErrorAndStaysWhereItIs) {
    struct Case {
        const char* name;
        void (*damage)(const TemporaryDirectory&);
    };
    // The cases are a different 16-byte key, one bit flipped at byte 100, one bit flipped at byte
    // 3, and the file cut to 100 bytes.
    const Case cases[] = {
        {"key file replaced by another key",
         [](const TemporaryDirectory& directory) { writeBytes(keyFileOf(directory), std::string(16, 'z')); }},
        {"one byte flipped on the first page",
         [](const TemporaryDirectory& directory) {
             std::string bytes = readBytes(directory.file(kDatabaseName));
             bytes[100] = static_cast<char>(bytes[100] ^ 0x01);
             writeBytes(directory.file(kDatabaseName), bytes);
         }},
        {"one byte flipped in the salt",
         [](const TemporaryDirectory& directory) {
             std::string bytes = readBytes(directory.file(kDatabaseName));
             bytes[3] = static_cast<char>(bytes[3] ^ 0x01);
             writeBytes(directory.file(kDatabaseName), bytes);
         }},
        {"database cut to 100 bytes",
         [](const TemporaryDirectory& directory) {
             writeBytes(directory.file(kDatabaseName),
                        readBytes(directory.file(kDatabaseName)).substr(0, 100));
         }},
    };
    for (const auto& each : cases) {
        TemporaryDirectory directory;
        makeDatabaseWithOneRow(directory);
        const std::string keyBytes = readBytes(keyFileOf(directory));
        each.damage(directory);
        const std::string damagedKey = readBytes(keyFileOf(directory));
        const std::string damagedDatabase = readBytes(directory.file(kDatabaseName));

        ScopedLogger logger;
        Database database;
        // Reaching ADD_FAILURE means the open succeeded; otherwise the message of the SqlException
        // is checked.
        try {
            database.open(kDatabaseName, directory.path());
            ADD_FAILURE() << each.name << ": opened";
        } catch (const store::sql::SqlException& error) {
            EXPECT_EQ(std::string(error.what()),
                      "The sync database cannot be read with its key: file is encrypted or is not a database")
                << each.name;
        }
        EXPECT_EQ(database.database(), nullptr) << each.name;
        // After the failed open, neither file was changed or moved, no lost- copy exists, and no
        // warning was logged.
        EXPECT_EQ(readBytes(directory.file(kDatabaseName)), damagedDatabase) << each.name;
        EXPECT_EQ(readBytes(keyFileOf(directory)), damagedKey) << each.name;
        EXPECT_TRUE(filesStartingWith(directory, "", std::string(kDatabaseName) + ".lost-").empty())
            << each.name;
        EXPECT_FALSE(sawWarningStartingWith(logger.recorder(), "")) << each.name;
    }

    // With its own key back, the database opens with its rows.
    TemporaryDirectory directory;
    makeDatabaseWithOneRow(directory);
    const std::string keyBytes = readBytes(keyFileOf(directory));
    writeBytes(keyFileOf(directory), std::string(16, 'z'));
    // With the wrong key the open throws. With the original key written back the same file opens
    // with its row, so the failure left the file as it was.
    EXPECT_THROW(Database().open(kDatabaseName, directory.path()), store::sql::SqlException);
    writeBytes(keyFileOf(directory), keyBytes);
    Database database;
    EXPECT_EQ(database.open(kDatabaseName, directory.path())
                  ->offsetQueries()
                  .getOffset("tab")
                  .executeAsOne()
                  .offset_value(),
              "t1");
}

TEST(DatabaseTest, AFifoInPlaceOfTheKeyFileFailsTheOpenWithoutWaitingForAWriter) {
    TemporaryDirectory directory;
    std::filesystem::create_directories(directory.path() + "/config/.cache");
    // A FIFO in place of the key file: a blocking open of a FIFO for reading waits until a writer
    // opens it.
    ASSERT_EQ(::mkfifo(keyFileOf(directory).c_str(), 0600), 0);
    // Should the open wait for a writer after all, this one comes after a while, so that the
    // test ends and says so instead of hanging.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool rescued = false;
    // The watchdog waits up to 10 seconds for finished. If the wait times out, it opens the write
    // end without blocking, which would release a reader stuck on the FIFO, and records that in
    // rescued.
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (done.wait_for(lock, std::chrono::seconds(10), [&] { return finished; })) return;
        rescued = true;
        const int fd = ::open(keyFileOf(directory).c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });

    ScopedLogger logger;
    Database database;
    EXPECT_THROW(database.open(kDatabaseName, directory.path()), DatabaseKeyException);
    {
        // finished is set under the mutex so that the watchdog's predicate sees it, and the notify
        // wakes the watchdog at once.
        const std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_all();
    watchdog.join();
    // The watchdog never had to open a writer, so the open did not block.
    EXPECT_FALSE(rescued);
    EXPECT_TRUE(
        logger.recorder().saw(LogLevel::ERROR, "An error occurred while reading the key from the file"));
    EXPECT_FALSE(std::filesystem::exists(directory.file(kDatabaseName)));
}

TEST(DatabaseTest, ReopeningADatabaseAtTheCurrentVersionWritesNothing) {
    TemporaryDirectory directory;
    makeDatabaseWithOneRow(directory);
    const std::string before = readBytes(directory.file(kDatabaseName));
    {
        Database database;
        database.open(kDatabaseName, directory.path());
    }
    // Reopening at the current schema version leaves every byte of the file unchanged.
    EXPECT_EQ(readBytes(directory.file(kDatabaseName)), before);
}

// Sets SQLCipher's process-wide defaults for new connections, as another build of it would
// have them, and puts the ones of this build back afterwards.
class OtherCipherDefaults {
public:
    // The constructor applies page size 4096, 256000 KDF iterations and HMAC off. The destructor
    // applies 1024, 64000 and ON, which this code treats as this build's defaults.
    OtherCipherDefaults() { apply(4096, 256000, "OFF"); }
    ~OtherCipherDefaults() { apply(1024, 64000, "ON"); }
    OtherCipherDefaults(const OtherCipherDefaults&) = delete;
    OtherCipherDefaults& operator=(const OtherCipherDefaults&) = delete;

private:
    static void apply(int pageSize, int kdfIterations, const char* hmac) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const std::string pragmas = "PRAGMA cipher_default_page_size = " + std::to_string(pageSize) +
                                    "; PRAGMA cipher_default_kdf_iter = " + std::to_string(kdfIterations) +
                                    "; PRAGMA cipher_default_use_hmac = " + hmac + ";";
        EXPECT_EQ(sqlite3_exec(handle, pragmas.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }
};

// Opens path with nothing but the key pragma, as every earlier version of the store did.
int countRowsKeyedOnly(const std::string& path, const std::string& key, const char* setUp) {
    // Answers -1 when any statement fails, otherwise the count that the callback read from the
    // first column.
    sqlite3* handle = nullptr;
    sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::string sql = "PRAGMA key = '" + key + "';" + setUp;
    int count = -1;
    const int result = sqlite3_exec(
        handle, (sql + "SELECT count(*) FROM t;").c_str(),
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        },
        &count, nullptr);
    sqlite3_close(handle);
    return result == SQLITE_OK ? count : -1;
}

TEST(DatabaseTest, AFileMadeBeforeStaysReadableUnderAnotherBuildsCipherDefaults) {
    TemporaryDirectory directory;
    const std::string key = DBPasswordManager(directory.path()).createOrDecryptKey();
    const std::string path = directory.file("earlier.db");
    // The file is created with the defaults in force before OtherCipherDefaults changes them.
    ASSERT_EQ(countRowsKeyedOnly(path, key, "CREATE TABLE t(x); INSERT INTO t VALUES (1), (2);"), 2);

    // The guard restores the defaults when the test ends, even if an expectation fails.
    const OtherCipherDefaults otherDefaults;
    // The other defaults are in force: the key pragma alone no longer reads the file...
    EXPECT_EQ(countRowsKeyedOnly(path, key, ""), -1);
    // ...but a connection of the store does, with the settings it pins.
    auto connection = store::sql::Connection::open(path, key, store::sql::ConnectionRole::Writer, 5000);
    EXPECT_EQ(connection->readText("SELECT count(*) FROM t"), "2");
}

TEST(DatabaseTest, CloseIsHarmlessTwiceAndALaterOpenSeesTheData) {
    TemporaryDirectory directory;
    Database database;
    database.open(kDatabaseName, directory.path())->deletedBookmarkEntityQueries().insert("b1");
    database.close();
    // A second close on a closed database does nothing.
    database.close();
    EXPECT_EQ(database.database(), nullptr);
    EXPECT_EQ(database.open(kDatabaseName, directory.path())
                  ->deletedBookmarkEntityQueries()
                  .getAll()
                  .executeAsList(),
              std::vector<std::string>{"b1"});
}

TEST(KeyFileTest, HelpersKeepTheirContracts) {
    TemporaryDirectory directory;
    const std::string path = directory.path() + "/a/b/file";
    // writeFile creates neither the file nor its directories, so it fails on a missing path.
    EXPECT_FALSE(writeFile(path, {1, 2}, FileMode::Binary));  // no create
    EXPECT_FALSE(std::filesystem::exists(path));
    // createFile makes the missing directories and the file.
    EXPECT_TRUE(createFile(directory.path() + "/a/b", path));
    EXPECT_TRUE(writeFile(path, {1, 2, 3}, FileMode::Binary));
    // On an existing file createFile succeeds and keeps the content, as the read below shows.
    EXPECT_TRUE(createFile(directory.path() + "/a/b", path));  // an existing file is kept
    EXPECT_EQ(readFile(path, FileMode::Binary), (Bytes{1, 2, 3}));
    EXPECT_EQ(readFile(directory.path() + "/missing", FileMode::Default), std::nullopt);
    // Each byte becomes two lowercase hexadecimal digits.
    EXPECT_EQ(byteArrayToHexStr({0x00, 0xab, 0x0f}), "00ab0f");
    EXPECT_EQ(byteArrayToHexStr({}), "");
    // writeNewFileAtomically fails on an existing path and leaves its content as it was.
    EXPECT_FALSE(writeNewFileAtomically(path, {9}));  // never replaces
    EXPECT_EQ(readFile(path, FileMode::Binary), (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace com::kurno::sync::data::db
