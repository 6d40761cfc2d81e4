#include "sync/store/sql/sql_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <ostream>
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

void insertThrough(SqlDriver& opening, const std::string& uuid) {
    opening.execute(1, "INSERT INTO item (uuid, value) VALUES (?, ?)", 2, [&](SqlStatement& statement) {
        statement.bindText(1, std::string_view(uuid));
        statement.bindText(2, std::optional<std::string>());
    });
}

// Another opening of the file (another engine's or process's) whose write, of the row "held",
// keeps the write lock from a thread of its own until it is let go, or for `longest` at the most.
// Made once the lock is held.
class WriteOfAnotherOpening {
public:
    WriteOfAnotherOpening(const DriverConfiguration& configuration, std::chrono::milliseconds longest)
        : opening_(configuration) {
        std::promise<void> holding;
        auto held = holding.get_future();
        thread_ = std::thread([this, longest, holding = std::move(holding)]() mutable {
            opening_.transaction([&] {
                insertThrough(opening_, "held");
                holding.set_value();
                letGo_.get_future().wait_for(longest);
            });
            committed_ = true;
        });
        held.wait();
    }
    ~WriteOfAnotherOpening() { letGo(); }
    WriteOfAnotherOpening(const WriteOfAnotherOpening&) = delete;
    WriteOfAnotherOpening& operator=(const WriteOfAnotherOpening&) = delete;

    // Ends the write now, if it still holds the lock, and waits until it has committed.
    void letGo() {
        if (!thread_.joinable()) return;
        letGo_.set_value();
        thread_.join();
    }
    bool committed() const { return committed_; }

private:
    SqlDriver opening_;
    std::promise<void> letGo_;
    std::atomic<bool> committed_{false};
    std::thread thread_;
};

class SqlDriverTest : public ::testing::Test {
protected:
    SqlDriverTest() {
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

    void insert(const std::string& uuid) { insertThrough(*driver, uuid); }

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
    DriverConfiguration configuration;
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
    EXPECT_EQ(count("BEGIN IMMEDIATE;"), 1);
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

// Bookkeeping asked for by every write of a transaction is done once per transaction and key:
// again in the next transaction, also after one rolled back, and never outside one.
TEST_F(SqlDriverTest, OnceInTransactionRunsOncePerTransactionAndKey) {
    std::vector<std::string> ran;
    const auto once = [&](const std::string& key) {
        driver->onceInTransaction(key, [&] { ran.push_back(key); });
    };
    driver->transaction([&] {
        once("a");
        driver->transaction([&] { once("a"); });
        once("b");
        once("a");
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_THROW(driver->transaction([&] {
        once("a");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    driver->transaction([&] { once("a"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "a", "a"}));
    EXPECT_THROW(once("a"), SqlException);
    EXPECT_EQ(ran.size(), 4u);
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

// What a transaction begins with while another opening of the file (another engine's or
// process's) holds the write lock.
enum class FirstStatement { Read, Write };

std::string nameOf(FirstStatement first) {
    return first == FirstStatement::Read ? "ReadingFirst" : "WritingFirst";
}

void PrintTo(FirstStatement first, std::ostream* out) {
    *out << nameOf(first);
}

class SqlDriverBesideAnotherOpeningsWriteThreadTest : public SqlDriverTest,
                                                      public ::testing::WithParamInterface<FirstStatement> {};

// The transaction waits for the other opening's write, whichever statement comes first, and what
// it reads is what it then writes over: the other opening's committed row is in it.
TEST_P(SqlDriverBesideAnotherOpeningsWriteThreadTest, WaitsForItAndSeesItsRow) {
    insert("a");
    WriteOfAnotherOpening otherWrite(configuration, std::chrono::milliseconds(300));

    std::vector<std::string> read;
    const auto readThenWrite = [&] {
        read = uuids();
        insert("read " + std::to_string(read.size()));
    };
    EXPECT_NO_THROW(driver->transaction([&] {
        if (GetParam() == FirstStatement::Write) insert("b");
        readThenWrite();
    }));
    otherWrite.letGo();

    const bool writeFirst = GetParam() == FirstStatement::Write;
    const auto expectedRead =
        writeFirst ? std::vector<std::string>{"a", "b", "held"} : std::vector<std::string>{"a", "held"};
    EXPECT_EQ(read, expectedRead);
    auto expected = expectedRead;
    expected.push_back("read " + std::to_string(expectedRead.size()));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(uuids(), expected);
}

INSTANTIATE_TEST_SUITE_P(Transactions, SqlDriverBesideAnotherOpeningsWriteThreadTest,
                         ::testing::Values(FirstStatement::Read, FirstStatement::Write),
                         [](const ::testing::TestParamInfo<FirstStatement>& param) {
                             return nameOf(param.param);
                         });

// How a write meets another opening's write lock that outlasts the busy timeout.
enum class BlockedWrite { AStatementOnItsOwn, ATransaction };

std::string nameOf(BlockedWrite write) {
    return write == BlockedWrite::AStatementOnItsOwn ? "AStatementOnItsOwn" : "ATransaction";
}

void PrintTo(BlockedWrite write, std::ostream* out) {
    *out << nameOf(write);
}

class SqlDriverPastTheBusyTimeoutThreadTest : public SqlDriverTest,
                                              public ::testing::WithParamInterface<BlockedWrite> {};

// The write fails once it has waited the busy timeout, while the other opening still holds the
// lock: the step's retries do not each wait the timeout again, which kept the caller (the
// browser's thread) about fifty timeouts. The other opening lets go when the failure came, or
// after a bound well short of fifty timeouts, and a write that waited that long succeeds. The
// failure says that the busy timeout ended the wait, not the count of retries.
TEST_P(SqlDriverPastTheBusyTimeoutThreadTest, FailsWhileTheOtherOpeningStillHoldsIt) {
    constexpr int kBusyTimeoutMs = 100;
    constexpr auto kLongestHold = std::chrono::seconds(3);
    insert("a");
    configuration.busyTimeoutMs = kBusyTimeoutMs;
    SqlDriver waiting(configuration);
    waiting.open();
    WriteOfAnotherOpening otherWrite(configuration, kLongestHold);

    std::optional<std::string> failure;
    try {
        if (GetParam() == BlockedWrite::AStatementOnItsOwn) {
            insertThrough(waiting, "b");
        } else {
            waiting.transaction([&] { insertThrough(waiting, "b"); });
        }
    } catch (const SqlException& error) {
        failure = error.what();
    }
    const bool heldAtTheEnd = !otherWrite.committed();
    otherWrite.letGo();

    EXPECT_EQ(failure, std::optional<std::string>("sqlite3_step waited past the busy timeout"));
    EXPECT_TRUE(heldAtTheEnd);
    EXPECT_EQ(uuids(), (std::vector<std::string>{"a", "held"}));
}

INSTANTIATE_TEST_SUITE_P(Writes, SqlDriverPastTheBusyTimeoutThreadTest,
                         ::testing::Values(BlockedWrite::AStatementOnItsOwn, BlockedWrite::ATransaction),
                         [](const ::testing::TestParamInfo<BlockedWrite>& param) {
                             return nameOf(param.param);
                         });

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

std::vector<std::string> uuidsIn(ReadSnapshot& snapshot) {
    std::vector<std::string> seen;
    snapshot.executeQuery(std::nullopt, "SELECT uuid FROM item ORDER BY uuid", 0, nullptr,
                          [&](SqlCursor& cursor) {
                              while (cursor.next())
                                  seen.push_back(cursor.requireText(0));
                          });
    return seen;
}

// A snapshot sees the table as it was at its first query, whatever the writer commits after it,
// while every other read sees what was committed; the next snapshot, on the connection the first
// one handed back, sees the table as it is by then.
TEST_F(SqlDriverTest, AReadSnapshotSeesTheDatabaseAsAtItsFirstQueryUntilItEnds) {
    insert("a");
    auto snapshot = driver->openReadSnapshot();
    insert("b");
    EXPECT_EQ(uuidsIn(*snapshot), (std::vector<std::string>{"a", "b"}));
    insert("c");
    driver->execute("DELETE FROM item WHERE uuid = 'a'");
    EXPECT_EQ(uuidsIn(*snapshot), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(uuids(), (std::vector<std::string>{"b", "c"}));
    snapshot.reset();
    EXPECT_EQ(uuidsIn(*driver->openReadSnapshot()), (std::vector<std::string>{"b", "c"}));
}

// A snapshot open when its driver closes fails its later queries rather than read through a
// closed connection, and can still end after the driver is gone.
TEST_F(SqlDriverTest, ClosingTheDriverClosesItsOpenReadSnapshots) {
    insert("a");
    auto snapshot = driver->openReadSnapshot();
    ASSERT_EQ(uuidsIn(*snapshot), std::vector<std::string>{"a"});
    driver->close();
    EXPECT_THROW(uuidsIn(*snapshot), SqlException);
    EXPECT_THROW(driver->openReadSnapshot(), SqlException);
    driver.reset();
    snapshot.reset();
}

// The writer's own value of a setting (a read inside a transaction runs on the writer).
int64_t writerSetting(SqlDriver& driver, const std::string& pragma) {
    int64_t value = 0;
    driver.transaction([&] {
        driver.executeQuery(std::nullopt, pragma, 0, nullptr, [&](SqlCursor& cursor) {
            if (cursor.next()) value = cursor.requireLong(0);
        });
    });
    return value;
}

// A bulk write commits each of its transactions as it goes, so a failure keeps what committed
// before it; either way it leaves the writer's settings as they were and every page in the
// database file. The parameter: whether the bulk write's second transaction fails.
class SqlDriverBulkWriteTest : public SqlDriverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SqlDriverBulkWriteTest, KeepsEachCommitAndLeavesSettingsAndFilesAsBefore) {
    const bool fails = GetParam();
    insert("first");  // some frames in the log before the bulk write
    const int64_t cacheSize = writerSetting(*driver, "PRAGMA cache_size");
    const int64_t autoCheckpoint = writerSetting(*driver, "PRAGMA wal_autocheckpoint");
    const auto body = [&] {
        driver->transaction([&] {
            insert("a");
            insert("b");
        });
        driver->transaction([&] {
            insert("c");
            if (fails) throw std::runtime_error("stop");
        });
    };
    if (fails) {
        EXPECT_THROW(driver->bulkWrite(body), std::runtime_error);
    } else {
        driver->bulkWrite(body);
    }
    const auto expected = fails ? std::vector<std::string>{"a", "b", "first"}
                                : std::vector<std::string>{"a", "b", "c", "first"};
    EXPECT_EQ(uuids(), expected);
    EXPECT_EQ(writerSetting(*driver, "PRAGMA cache_size"), cacheSize);
    EXPECT_EQ(writerSetting(*driver, "PRAGMA wal_autocheckpoint"), autoCheckpoint);
    EXPECT_EQ(std::filesystem::file_size(driver->databasePath() + "-wal"), 0U);
    driver->close();
    driver = std::make_shared<SqlDriver>(configuration);
    EXPECT_EQ(uuids(), expected);
}

INSTANTIATE_TEST_SUITE_P(BodyEnds, SqlDriverBulkWriteTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Failing" : "Completing";
                         });

TEST_F(SqlDriverTest, ABulkWriteInsideATransactionIsPartOfIt) {
    EXPECT_THROW(driver->transaction([&] {
        driver->bulkWrite([&] { insert("a"); });
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_TRUE(uuids().empty());
    for (const auto& each : statements)
        EXPECT_FALSE(each.starts_with("PRAGMA")) << each;
}

// Inside the run's transaction, as a large snapshot write uses it: the cache holds at least what
// was asked for while the body runs, and the writer's own size is back once it ends, whether it
// completes or fails (taking its writes with the enclosing transaction). A cache already larger
// is left alone.
TEST_F(SqlDriverTest, APageCacheRaisedForATransactionComesBackAfterIt) {
    const int64_t own = writerSetting(*driver, "PRAGMA cache_size");
    ASSERT_LT(own, 0);  // kibibytes, SQLite's default
    struct Case {
        const char* name;
        int64_t kibibytes;
        bool fails;
        int64_t inside;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"raised", -own * 4, false, own * 4, {"a"}},
        {"raised, failing", -own * 4, true, own * 4, {}},
        {"already larger", -own / 2, false, own, {"a"}},
    };
    for (const Case& each : cases) {
        driver->transaction([&] { driver->execute("DELETE FROM item"); });
        int64_t inside = 0;
        const auto write = [&] {
            driver->transaction([&] {
                driver->transactionWithPageCache(each.kibibytes, [&] {
                    insert("a");
                    inside = writerSetting(*driver, "PRAGMA cache_size");
                    if (each.fails) throw std::runtime_error("stop");
                });
            });
        };
        if (each.fails) {
            EXPECT_THROW(write(), std::runtime_error) << each.name;
        } else {
            write();
        }
        EXPECT_EQ(inside, each.inside) << each.name;
        EXPECT_EQ(writerSetting(*driver, "PRAGMA cache_size"), own) << each.name;
        EXPECT_EQ(uuids(), each.kept) << each.name;
    }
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
