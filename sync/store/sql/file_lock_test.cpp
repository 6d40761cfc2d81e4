#include "sync/store/sql/file_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "sync/store/sql/sql_exception.h"
#include "sync/store/store_test_support.h"

namespace com::kurno::sync::store::sql {
namespace {

using store::testing::TemporaryDirectory;

TEST(FileLockTest, ASecondHolderWaitsAndGivesUpLoudlyAtItsBound) {
    TemporaryDirectory directory;
    const std::string path = directory.file("profile_sync.db.lock");
    std::optional<FileLock> first(std::in_place, path);
    // flock() locks belong to open files, so a second open in the same process contends like
    // another process would.
    try {
        FileLock second(path, std::chrono::milliseconds(50));
        ADD_FAILURE() << "the lock was had twice";
    } catch (const SqlException& error) {
        EXPECT_STREQ(error.what(), "Timed out waiting for another process to finish opening the database");
    }
    first.reset();
    EXPECT_NO_THROW(FileLock(path, std::chrono::milliseconds(50)));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));  // kept for the next opener
}

TEST(FileLockTest, ALockFileThatCannotBeMadeFailsWithTheReason) {
    TemporaryDirectory directory;
    EXPECT_THROW(FileLock(directory.file("missing/profile_sync.db.lock")), SqlException);
}

}  // namespace
}  // namespace com::kurno::sync::store::sql
