#include "sync/store/db/database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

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

const std::string kSecret = "correct-horse-battery-staple-9f3a";
const std::string kPlainHeader("SQLite format 3\0", 16);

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
    EXPECT_NE(db.substr(0, 16), kPlainHeader);
    EXPECT_EQ(db.find(kSecret), std::string::npos);
    EXPECT_FALSE(wal.empty());
    EXPECT_EQ(wal.find(kSecret), std::string::npos);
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
    EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    struct stat status {};
    ASSERT_EQ(::stat(keyFileOf(directory).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, 16);
    const std::string bytes = readBytes(keyFileOf(directory));
    EXPECT_EQ(DBPasswordManager(directory.path()).createOrDecryptKey(), first);

    // Reopening the database keeps key and data.
    {
        Database database;
        database.open(kDatabaseName, directory.path())->offsetQueries().insertOffset("tab", "t1");
    }
    Database database;
    auto sync = database.open(kDatabaseName, directory.path());
    EXPECT_EQ(sync->offsetQueries().getOffset("tab").executeAsOne().offset_value(), "t1");
    EXPECT_EQ(readBytes(keyFileOf(directory)), bytes);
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
    const Case cases[] = {
        {"empty key file",
         [](const TemporaryDirectory& directory) {
             std::filesystem::create_directories(directory.path() + "/config/.cache");
             writeBytes(keyFileOf(directory), "");
         },
         "An error occurred while reading the key from the file"},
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
        EXPECT_THROW(database.open(kDatabaseName, directory.path()), DatabaseKeyException) << each.name;
        EXPECT_TRUE(logger.recorder().saw(LogLevel::ERROR, each.logged)) << each.name;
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
        writeBytes(directory.file(std::string(kDatabaseName) + "-wal"), "old log");
        ScopedLogger logger;
        auto driver = DriverFactory(kDatabaseName, directory.path()).createDriver();
        EXPECT_EQ(!std::filesystem::exists(directory.file(kDatabaseName)), each.removed) << each.name;
        EXPECT_EQ(logger.recorder().saw(LogLevel::INFO, "Removing sync database"), each.removed) << each.name;
        if (each.removed) {
            EXPECT_FALSE(std::filesystem::exists(directory.file(std::string(kDatabaseName) + "-wal")));
        } else {
            EXPECT_EQ(readBytes(directory.file(kDatabaseName)), each.contents) << each.name;
            EXPECT_TRUE(logger.recorder().events().empty()) << each.name;
        }
    }
}

TEST(DatabaseTest, APlainDatabaseIsReplacedByAFreshEncryptedOne) {
    TemporaryDirectory directory;
    writeBytes(directory.file(kDatabaseName), kPlainHeader + std::string(4080, '\0'));
    Database database;
    auto sync = database.open(kDatabaseName, directory.path());
    EXPECT_TRUE(sync->historyQueries().getAll().executeAsList().empty());
    EXPECT_NE(readBytes(directory.file(kDatabaseName)).substr(0, 16), kPlainHeader);
}

TEST(DatabaseTest, ADatabaseFileThatCannotBeOpenedIsLeftAloneWithAWarning) {
    TemporaryDirectory directory;
    std::filesystem::create_directories(directory.file(kDatabaseName));
    ScopedLogger logger;
    DriverFactory(kDatabaseName, directory.path()).createDriver();
    EXPECT_TRUE(logger.recorder().saw(
        LogLevel::WARNING, "Failed to read first bytes of database file: Failed to open database file"));
    EXPECT_TRUE(std::filesystem::is_directory(directory.file(kDatabaseName)));
}

TEST(DatabaseTest, ADatabaseUnderALostKeyIsStartedAfreshWithAWarning) {
    TemporaryDirectory directory;
    {
        Database database;
        database.open(kDatabaseName, directory.path())->offsetQueries().insertOffset("tab", "t1");
    }
    std::filesystem::remove(keyFileOf(directory));
    ScopedLogger logger;
    Database database;
    auto sync = database.open(kDatabaseName, directory.path());
    EXPECT_EQ(sync->offsetQueries().getOffset("tab").executeAsOneOrNull(), std::nullopt);
    EXPECT_TRUE(logger.recorder().saw(
        LogLevel::WARNING, "The sync database cannot be read with the stored key; starting a new database"));
    sync->offsetQueries().insertOffset("tab", "t2");
    EXPECT_EQ(sync->offsetQueries().getOffset("tab").executeAsOne().offset_value(), "t2");
}

TEST(DatabaseTest, CloseIsHarmlessTwiceAndALaterOpenSeesTheData) {
    TemporaryDirectory directory;
    Database database;
    database.open(kDatabaseName, directory.path())->deletedBookmarkEntityQueries().insert("b1");
    database.close();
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
    EXPECT_FALSE(writeFile(path, {1, 2}, FileMode::Binary));  // no create
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(createFile(directory.path() + "/a/b", path));
    EXPECT_TRUE(writeFile(path, {1, 2, 3}, FileMode::Binary));
    EXPECT_TRUE(createFile(directory.path() + "/a/b", path));  // an existing file is kept
    EXPECT_EQ(readFile(path, FileMode::Binary), (Bytes{1, 2, 3}));
    EXPECT_EQ(readFile(directory.path() + "/missing", FileMode::Default), std::nullopt);
    EXPECT_EQ(byteArrayToHexStr({0x00, 0xab, 0x0f}), "00ab0f");
    EXPECT_EQ(byteArrayToHexStr({}), "");
    EXPECT_FALSE(writeNewFileAtomically(path, {9}));  // never replaces
    EXPECT_EQ(readFile(path, FileMode::Binary), (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace com::kurno::sync::data::db
