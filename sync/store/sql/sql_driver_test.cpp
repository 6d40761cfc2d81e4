#include "sync/store/sql/sql_driver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sync/store/sql/placeholders.h"
#include "sync/store/sql/query.h"
#include "sync/store/sql/sql_exception.h"
#include "sync/store/store_test_support.h"

namespace com::kurno::sync::store::sql {
namespace {

using testing::TemporaryDirectory;

class SqlDriverTest : public ::testing::Test {
protected:
    SqlDriverTest() {
        DriverConfiguration configuration;
        configuration.name = "test.db";
        configuration.basePath = directory.path();
        configuration.version = 1;
        configuration.key = "00112233445566778899AABBCCDDEEFF";
        configuration.create = [](SqlExecutor& executor) {
            executor.execute("CREATE TABLE item (uuid TEXT NOT NULL PRIMARY KEY, value TEXT)");
        };
        driver = std::make_shared<SqlDriver>(configuration);
        driver->setStatementObserver([this](std::string_view sql) { statements.emplace_back(sql); });
    }

    void insert(const std::string& uuid) {
        driver->execute(1, "INSERT INTO item (uuid, value) VALUES (?, ?)", 2, [&](SqlStatement& statement) {
            statement.bindText(1, std::string_view(uuid));
            statement.bindText(2, std::optional<std::string>());
        });
    }

    std::vector<std::string> uuids() {
        return Query<std::string>(
                   driver, 2, "SELECT uuid FROM item ORDER BY uuid", 0, nullptr,
                   [](SqlCursor& cursor) { return cursor.requireText(0); }, "Item", "uuids")
            .executeAsList();
    }

    int count(const std::string& sql) const {
        int found = 0;
        for (const auto& each : statements)
            found += each == sql ? 1 : 0;
        return found;
    }

    TemporaryDirectory directory;
    std::shared_ptr<SqlDriver> driver;
    std::vector<std::string> statements;
};

TEST_F(SqlDriverTest, ATransactionThatThrowsLeavesNothing) {
    EXPECT_THROW(driver->transaction([&] {
        insert("a");
        insert("b");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_TRUE(uuids().empty());
    EXPECT_EQ(count("ROLLBACK;"), 1);
}

// A statement id keys the connection's prepared statements: a second text under the same id
// would otherwise run the first text's statement with the second's values.
TEST_F(SqlDriverTest, AStatementIdGivenToAnotherTextIsRefused) {
    insert("a");
    EXPECT_THROW(
        driver->execute(1, "DELETE FROM item WHERE uuid = ?", 1,
                        [](SqlStatement& statement) { statement.bindText(1, std::string_view("c")); }),
        SqlException);
    EXPECT_EQ(uuids(), std::vector<std::string>{"a"});
}

TEST_F(SqlDriverTest, NestedTransactionsJoinTheOutermostAndCommitOnce) {
    driver->transaction([&] {
        insert("a");
        driver->transaction([&] { insert("b"); });
        // Reads inside a transaction see its own uncommitted rows.
        EXPECT_EQ(uuids(), (std::vector<std::string>{"a", "b"}));
    });
    EXPECT_EQ(uuids(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(count("BEGIN;"), 1);
    EXPECT_EQ(count("COMMIT;"), 1);
}

TEST_F(SqlDriverTest, AnInnerFailureRollsBackTheWholeTransactionEvenWhenSwallowed) {
    EXPECT_THROW(driver->transaction([&] {
        insert("a");
        try {
            driver->transaction([&] {
                insert("b");
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {}
    }),
                 SqlException);
    EXPECT_TRUE(uuids().empty());
}

TEST_F(SqlDriverTest, ReadsOfOtherThreadsSeeOnlyCommittedRows) {
    insert("a");
    uuids();  // brings up the read connection
    driver->transaction([&] {
        insert("b");
        std::vector<std::string> seenElsewhere;
        std::thread([&] { seenElsewhere = uuids(); }).join();
        EXPECT_EQ(seenElsewhere, std::vector<std::string>{"a"});
    });
    EXPECT_EQ(uuids(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SqlDriverTest, TransactionWithResultAnswersTheBodysValue) {
    const int answer = driver->transactionWithResult([&] {
        insert("a");
        return 42;
    });
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(uuids(), std::vector<std::string>{"a"});
}

TEST_F(SqlDriverTest, ASqlErrorReachesTheCallerAndTheDriverStaysUsable) {
    insert("a");
    EXPECT_THROW(insert("a"), SqlException);  // primary key
    insert("b");
    EXPECT_EQ(uuids(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SqlDriverTest, OneOrNullRefusesASecondRow) {
    insert("a");
    insert("b");
    const Query<std::string> query(
        driver, std::nullopt, "SELECT uuid FROM item", 0, nullptr,
        [](SqlCursor& cursor) { return cursor.requireText(0); }, "Item", "all");
    EXPECT_THROW(query.executeAsOneOrNull(), SqlException);
    EXPECT_EQ(query.toString(), "Item:all");
}

TEST_F(SqlDriverTest, AClosedDriverRefusesStatements) {
    insert("a");
    driver->close();
    EXPECT_THROW(insert("b"), SqlException);
    EXPECT_THROW(uuids(), SqlException);
}

TEST(SqlDriverConfigurationTest, NamesWithAPathSeparatorAndEmptyKeysAreRefused) {
    TemporaryDirectory directory;
    DriverConfiguration configuration;
    configuration.name = "a/b.db";
    configuration.basePath = directory.path();
    configuration.key = "00";
    EXPECT_THROW(SqlDriver{configuration}, std::invalid_argument);

    configuration.name = "b.db";
    configuration.key = "";
    SqlDriver withoutKey(configuration);
    EXPECT_THROW(withoutKey.open(), SqlException);
}

TEST(PlaceholderListTest, OneQuestionMarkPerValueWithoutBlanks) {
    EXPECT_EQ(placeholderList(0), "()");
    EXPECT_EQ(placeholderList(1), "(?)");
    EXPECT_EQ(placeholderList(3), "(?,?,?)");
}

}  // namespace
}  // namespace com::kurno::sync::store::sql
