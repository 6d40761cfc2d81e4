/*
 * Checks that both set-aside functions move files to the first free numbered name and never
 * overwrite an earlier set-aside file, and that a database's -wal and -shm files follow it.
 */
#include "sync/store/sql/database_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sync/store/sql/sql_exception.h"
#include "sync/store/store_test_support.h"

namespace com::kurno::sync::store::sql {
namespace {

using store::testing::readBytes;
using store::testing::TemporaryDirectory;
using store::testing::writeBytes;

TEST(DatabaseFilesTest, SettingAsideKeepsTheCompanionsAndNeverReplacesAnEarlierFile) {
    TemporaryDirectory directory;
    const std::string database = directory.file("profile_sync.db");
    // Taken names: the main file of one earlier set-aside, only the log of another.
    writeBytes(database + ".lost-T", "earlier");
    writeBytes(database + ".lost-T-2-wal", "earlier log");
    writeBytes(database, "db");
    writeBytes(database + "-wal", "log");
    writeBytes(database + "-shm", "index");

    // The plain tag name is taken by a main file, and -2 by its log alone, since anyTaken checks
    // each companion name too, so the set lands at -3.
    EXPECT_EQ(setDatabaseFilesAside(database, "lost-T"), database + ".lost-T-3");

    EXPECT_EQ(readBytes(database + ".lost-T-3"), "db");
    EXPECT_EQ(readBytes(database + ".lost-T-3-wal"), "log");
    EXPECT_EQ(readBytes(database + ".lost-T-3-shm"), "index");
    // No journal existed, so none is made beside the new name.
    EXPECT_FALSE(std::filesystem::exists(database + ".lost-T-3-journal"));
    EXPECT_EQ(readBytes(database + ".lost-T"), "earlier");
    EXPECT_EQ(readBytes(database + ".lost-T-2-wal"), "earlier log");
    for (const char* name : {"", "-wal", "-shm"}) {
        EXPECT_FALSE(std::filesystem::exists(database + name)) << name;
    }

    const std::string key = directory.file("data.enc");
    writeBytes(key, "k");
    writeBytes(key + ".lost-T", "earlier key");
    // setFileAside checks only the name itself, so one taken name moves the key to -2.
    EXPECT_EQ(setFileAside(key, "lost-T"), key + ".lost-T-2");
    EXPECT_EQ(readBytes(key + ".lost-T-2"), "k");
    EXPECT_EQ(readBytes(key + ".lost-T"), "earlier key");
    // The key is gone after the first move, so .lost-T and -2 are skipped and the rename to -3
    // fails with an error other than EEXIST.
    EXPECT_THROW(setFileAside(key, "lost-T"), SqlException);  // nothing left to set aside
}

}  // namespace
}  // namespace com::kurno::sync::store::sql
