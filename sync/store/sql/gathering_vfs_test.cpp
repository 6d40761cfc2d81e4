#include "sync/store/sql/gathering_vfs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "sync/store/sql/sql_driver.h"
#include "sync/store/sql/sql_exception.h"
#include "sync/store/store_test_support.h"

namespace com::kurno::sync::store::sql {
namespace {

using testing::TemporaryDirectory;

// Through the driver, whose connections open their files through the gathering file system.
class GatheringVfsTest : public ::testing::Test {
protected:
    GatheringVfsTest() { driver = std::make_shared<SqlDriver>(configurationIn(directory.path())); }

    static DriverConfiguration configurationIn(const std::string& path) {
        DriverConfiguration configuration;
        configuration.name = "test.db";
        configuration.basePath = path;
        configuration.version = 1;
        configuration.key = "00112233445566778899AABBCCDDEEFF";
        configuration.create = [](SqlExecutor& executor) {
            executor.execute("CREATE TABLE item (uuid TEXT NOT NULL PRIMARY KEY, value TEXT)");
        };
        return configuration;
    }

    void insertRows(int rows, size_t valueSize) {
        driver->transaction([&] {
            for (int i = 0; i < rows; ++i) {
                const std::string uuid = std::to_string(inserted++);
                const std::string value(valueSize, static_cast<char>('a' + inserted % 26));
                driver->execute(1, "INSERT INTO item (uuid, value) VALUES (?, ?)", 2,
                                [&](SqlStatement& statement) {
                                    statement.bindText(1, std::string_view(uuid));
                                    statement.bindText(2, std::string_view(value));
                                });
            }
        });
    }

    // Rows and the characters of their values, as a connection of the given driver reads them.
    static std::pair<int64_t, int64_t> contents(SqlDriver& reader) {
        std::pair<int64_t, int64_t> found;
        reader.executeQuery(std::nullopt, "SELECT count(*), total(length(value)) FROM item", 0, nullptr,
                            [&](SqlCursor& cursor) {
                                if (cursor.next()) found = {cursor.requireLong(0), cursor.requireLong(1)};
                            });
        return found;
    }

    // What a process that stopped right now would leave: the database and its log, as the files
    // hold them, opened anew elsewhere.
    std::pair<int64_t, int64_t> contentsOfFilesAsTheyAre() {
        TemporaryDirectory copy;
        for (const char* suffix : {"", "-wal"}) {
            std::filesystem::copy_file(driver->databasePath() + suffix,
                                       copy.file(std::string("test.db") + suffix));
        }
        SqlDriver reopened(configurationIn(copy.path()));
        return contents(reopened);
    }

    TemporaryDirectory directory;
    std::shared_ptr<SqlDriver> driver;
    int inserted = 0;
};

// Commits of one small page, of values larger than what is gathered at once, and of many rows.
TEST_F(GatheringVfsTest, EachCommitIsInTheFilesAndSeenByTheOtherConnectionWhenItReturns) {
    struct Commit {
        int rows;
        size_t valueSize;
    };
    int64_t rows = 0;
    int64_t characters = 0;
    for (const Commit commit : {Commit{1, 10}, Commit{3, 100000}, Commit{300, 200}, Commit{1, 10}}) {
        insertRows(commit.rows, commit.valueSize);
        rows += commit.rows;
        characters += commit.rows * static_cast<int64_t>(commit.valueSize);
        const std::pair<int64_t, int64_t> expected{rows, characters};
        EXPECT_EQ(contents(*driver), expected) << "the reader after " << rows << " rows";
        EXPECT_EQ(contentsOfFilesAsTheyAre(), expected) << "the files after " << rows << " rows";
    }
}

// A log that cannot grow: the commit fails rather than reporting success, and what committed
// before it stays, as does every later commit.
TEST_F(GatheringVfsTest, ACommitThatCannotBeWrittenFailsAndLeavesTheOthers) {
    insertRows(1, 10);
    const auto walSize = std::filesystem::file_size(driver->databasePath() + "-wal");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = static_cast<rlim_t>(walSize + 8192);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    EXPECT_THROW(insertRows(20, 10000), SqlException);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    insertRows(1, 10);
    const std::pair<int64_t, int64_t> expected{2, 20};
    EXPECT_EQ(contents(*driver), expected);
    driver->close();
    driver = std::make_shared<SqlDriver>(configurationIn(directory.path()));
    EXPECT_EQ(contents(*driver), expected);
}

}  // namespace
}  // namespace com::kurno::sync::store::sql
