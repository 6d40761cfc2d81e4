#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sync/store/store_test_support.h"
#include "sync/store/sync_database.h"

namespace com::kurno::sync::store {
namespace {

using testing::kDatabaseName;
using testing::TemporaryDirectory;

class StoreQueriesTest : public ::testing::Test {
protected:
    StoreQueriesTest() : db(*database.open(kDatabaseName, directory.path())) {}

    TemporaryDirectory directory;
    data::db::Database database;
    SyncDatabase& db;
};

TEST_F(StoreQueriesTest, InsertReplacesTheRowWithTheSameUuid) {
    auto& history = db.historyQueries();
    history.insert("u1", "first", 1, false);
    history.insert("u1", "second", 2, true);
    const std::vector<history::PendingHistoryChangeEntity> expected{{"u1", 2, "second", true}};
    EXPECT_EQ(history.getAll().executeAsList(), expected);
    // The row function sees the columns in table order.
    EXPECT_EQ(
        history
            .getAll([](std::string uuid, int64_t at, std::string, bool) { return uuid + std::to_string(at); })
            .executeAsList(),
        std::vector<std::string>{"u12"});
    EXPECT_EQ(history.getAll().toString(), "History:getAll");
}

// Outbox rows are pushed in table order: a rewritten entry goes after every other pending one,
// and a rewrite inside a longer transaction leaves the same.
TEST_F(StoreQueriesTest, ARewrittenHistoryRowMovesToTheEndOfTheTable) {
    using Row = history::PendingHistoryChangeEntity;
    auto& history = db.historyQueries();
    history.transaction([&] {
        history.insert("u1", "first", 1, false);
        history.insert("u2", "other", 2, false);
        history.insert("u1", "second", 3, false);
    });
    EXPECT_EQ(history.getAll().executeAsList(),
              (std::vector<Row>{{"u2", 2, "other", false}, {"u1", 3, "second", false}}));
    history.insert("u2", "rewritten", 4, true);
    EXPECT_EQ(history.getAll().executeAsList(),
              (std::vector<Row>{{"u1", 3, "second", false}, {"u2", 4, "rewritten", true}}));
}

TEST_F(StoreQueriesTest, RemoveByUuidsRemovesTheListedRowsOnly) {
    auto& tabs = db.localTabQueries();
    for (const char* uuid : {"a", "b", "c"})
        tabs.insert(uuid, "p", false);
    tabs.removeByUuids({});
    EXPECT_EQ(tabs.getAll().executeAsList().size(), 3u);
    tabs.removeByUuids({"a", "a", "c", "zzz"});
    const std::vector<tabs::LocalTab> remaining{{"b", "p", false}};
    EXPECT_EQ(tabs.getAll().executeAsList(), remaining);
    tabs.removeAll();
    EXPECT_TRUE(tabs.getAll().executeAsList().empty());
}

TEST_F(StoreQueriesTest, FlagsReadTrueOnlyForOne) {
    db.synchedBookmarkEntityQueries().insert("one", "p", true);
    auto flagOf = [&](int64_t stored) {
        db.driver()->execute(std::nullopt, "UPDATE SynchedBookmarkEntity SET isDeleted = ?", 1,
                             [&](sql::SqlStatement& statement) { statement.bindLong(1, stored); });
        return db.synchedBookmarkEntityQueries().getAll().executeAsOne().isDeleted();
    };
    EXPECT_TRUE(flagOf(1));
    EXPECT_FALSE(flagOf(2));
    EXPECT_FALSE(flagOf(0));
}

// A row read back is removed by its own values, also when its stored flag is neither 0 nor 1
// (it reads false); otherwise such a row would stay in its outbox and be pushed on every run.
TEST_F(StoreQueriesTest, AnOutboxRowAsReadMatchesItselfWhateverItsStoredFlag) {
    db.localTabQueries().insert("t", "p", false);
    db.historyQueries().insert("h", "p", 1, false);
    for (const char* table : {"LocalTab", "PendingHistoryChangeEntity"})
        db.driver()->execute(std::string("UPDATE ") + table + " SET isDeleted = 2");

    db.localTabQueries().removeIfUnchanged(db.localTabQueries().getAll().executeAsOne());
    db.historyQueries().removeIfUnchanged(db.historyQueries().getAll().executeAsOne());

    EXPECT_TRUE(db.localTabQueries().getAll().executeAsList().empty());
    EXPECT_TRUE(db.historyQueries().getAll().executeAsList().empty());
}

TEST_F(StoreQueriesTest, OffsetsAndSettingsStoreAbsentValuesAsNull) {
    auto& offsets = db.offsetQueries();
    EXPECT_EQ(offsets.getOffset("tab").executeAsOneOrNull(), std::nullopt);
    offsets.insertOffset("tab", std::nullopt);
    EXPECT_EQ(offsets.getOffset("tab").executeAsOneOrNull(), internal::Offset("tab", std::nullopt));
    auto& settings = db.syncManagerSettingsQueries();
    settings.setSetting("k", "v");
    settings.setSetting("k", std::nullopt);
    EXPECT_EQ(settings.getSettingByKey("k").executeAsOneOrNull(),
              internal::SyncManagerSettings("k", std::nullopt));
    EXPECT_EQ(settings.getSettingByKey("missing").executeAsOneOrNull(), std::nullopt);
}

TEST_F(StoreQueriesTest, RemoteTabQueriesSelectByDeviceTimeAndDeletion) {
    auto& remote = db.remoteTabQueries();
    EXPECT_EQ(remote.count().executeAsOne(), 0);
    remote.insert("t1", "d1", "p1", false, 10);
    remote.insert("t2", "d1", "p2", true, 11);
    remote.insert("t3", "d1", "p3", false, 12);
    remote.insert("t4", "d2", "p4", false, 10);
    EXPECT_EQ(remote.count().executeAsOne(), 4);
    EXPECT_EQ(remote.getRemoteDeviceUuids().executeAsList().size(), 2u);
    EXPECT_EQ(remote.getActiveTabs().executeAsList().size(), 3u);
    EXPECT_EQ(remote.getAllTabs().executeAsList().size(), 4u);
    const auto d1 = remote.getTabsByDeviceUuid("d1").executeAsList();
    ASSERT_EQ(d1.size(), 3u);
    EXPECT_EQ(d1.front(), tabs::RemoteTab("t3", "p3", false, 12, "d1"));  // newest first
    EXPECT_EQ(d1.back().uuid(), "t1");

    remote.removeDeviceTabsOlderThanInclusive("d1", 11);
    EXPECT_EQ(remote.getTabsByDeviceUuid("d1").executeAsList().size(), 1u);
    EXPECT_EQ(remote.getTabsByDeviceUuid("d2").executeAsList().size(), 1u);
    remote.insert("t5", "d2", "p5", true, 20);
    remote.remoteDeletedTabs();
    EXPECT_EQ(remote.count().executeAsOne(), 2);
}

}  // namespace
}  // namespace com::kurno::sync::store

namespace com::kurno::sync::store {
namespace {

// The payload tables share one statement template; each must still run its table's exact texts
// (an outbox's writes come with their count, OutboxWritesTest).
template <class Queries>
std::vector<std::string> statementsOf(data::db::Database& database, Queries& queries) {
    std::vector<std::string> statements;
    database.driver()->setStatementObserver([&](std::string_view sql) {
        if (sql != "BEGIN IMMEDIATE;" && sql != "COMMIT;" &&
            sql.find("SyncManagerSettings") == std::string_view::npos)
            statements.emplace_back(sql);
    });
    queries.insert("u", "p", false);
    queries.getAll().executeAsList();
    queries.removeAll();
    database.driver()->setStatementObserver(nullptr);
    return statements;
}

std::vector<std::string> expectedStatements(const std::string& table) {
    return {"REPLACE INTO " + table + " (uuid, payload, isDeleted)\nVALUES (?, ?, ?)",
            "SELECT * FROM " + table, "DELETE FROM " + table};
}

TEST(PayloadTableQueries, EachTableRunsItsOwnStatementTexts) {
    testing::TemporaryDirectory directory;
    data::db::Database database;
    SyncDatabase& db = *database.open(testing::kDatabaseName, directory.path());
    EXPECT_EQ(statementsOf(database, db.synchedBookmarkEntityQueries()),
              expectedStatements("SynchedBookmarkEntity"));
    EXPECT_EQ(statementsOf(database, db.synchedPasswordEntityQueries()),
              expectedStatements("SynchedPasswordEntity"));
    EXPECT_EQ(statementsOf(database, db.allowedHttpWebsiteQueries()),
              expectedStatements("AllowedHttpWebsite"));
    EXPECT_EQ(statementsOf(database, db.allowedPopupWebsiteQueries()),
              expectedStatements("AllowedPopupWebsite"));
    EXPECT_EQ(statementsOf(database, db.localTabQueries()), expectedStatements("LocalTab"));
}

TEST(UuidTableQueries, EachTableRunsItsOwnStatementTexts) {
    testing::TemporaryDirectory directory;
    data::db::Database database;
    SyncDatabase& db = *database.open(testing::kDatabaseName, directory.path());
    const auto check = [&](auto& queries, const std::string& table) {
        std::vector<std::string> statements;
        database.driver()->setStatementObserver([&](std::string_view sql) { statements.emplace_back(sql); });
        queries.insert("u");
        EXPECT_EQ(queries.getAll().executeAsList(), std::vector<std::string>{"u"}) << table;
        queries.removeAll();
        database.driver()->setStatementObserver(nullptr);
        const std::vector<std::string> expected{"REPLACE INTO " + table + " (uuid)\nVALUES (?)",
                                                "SELECT * FROM " + table, "DELETE FROM " + table};
        EXPECT_EQ(statements, expected) << table;
    };
    check(db.deletedBookmarkEntityQueries(), "DeletedBookmarkEntity");
    check(db.deletedPasswordEntityQueries(), "DeletedPasswordEntity");
}

}  // namespace
}  // namespace com::kurno::sync::store

namespace com::kurno::sync::store {
namespace {

// One outbox of the host's reports: how a write reaches it, and how an opening reads its count.
struct OutboxCase {
    std::string table;
    std::function<void(SyncDatabase&)> write;
    std::function<TableWrites(SyncDatabase&)> writesSoFar;
};

void PrintTo(const OutboxCase& outbox, std::ostream* out) {
    *out << outbox.table;
}

std::vector<OutboxCase> outboxCases() {
    return {
        {"LocalTab", [](SyncDatabase& db) { db.localTabQueries().insert("t2", "", true); },
         [](SyncDatabase& db) { return db.localTabQueries().writesSoFar(); }},
        {"AllowedPopupWebsite",
         [](SyncDatabase& db) { db.allowedPopupWebsiteQueries().insert("pop.example", "", true); },
         [](SyncDatabase& db) { return db.allowedPopupWebsiteQueries().writesSoFar(); }},
        {"AllowedHttpWebsite",
         [](SyncDatabase& db) { db.allowedHttpWebsiteQueries().removeByUuids({"plain.example"}); },
         [](SyncDatabase& db) { return db.allowedHttpWebsiteQueries().writesSoFar(); }},
        {"Setting", [](SyncDatabase& db) { db.settingQueries().insert("AD_BLOCK_ENABLED", "{}"); },
         [](SyncDatabase& db) { return db.settingQueries().writesSoFar(); }},
        {"PendingHistoryChangeEntity",
         [](SyncDatabase& db) { db.historyQueries().insert("h1", "", 0, true); },
         [](SyncDatabase& db) { return db.historyQueries().writesSoFar(); }},
    };
}

// Two openings of one profile's store, as two engines on two threads of a browser hold them, or
// two processes: this one and the other.
class OutboxWritesTest : public ::testing::TestWithParam<OutboxCase> {
protected:
    OutboxWritesTest()
        : db(*database.open(testing::kDatabaseName, directory.path())),
          other(*otherOpening.open(testing::kDatabaseName, directory.path())) {}

    const OutboxCase& outbox() const { return GetParam(); }

    testing::TemporaryDirectory directory;
    data::db::Database database;
    SyncDatabase& db;
    data::db::Database otherOpening;
    SyncDatabase& other;
};

TEST_P(OutboxWritesTest, AWriteThroughAnotherOpeningMovesTheCountThisOpeningReads) {
    outbox().write(db);
    const TableWrites before = outbox().writesSoFar(db);
    ASSERT_TRUE(before.countedInTheDatabase.has_value());

    outbox().write(other);

    const TableWrites after = outbox().writesSoFar(db);
    EXPECT_NE(after, before);
    EXPECT_EQ(after.countedHere, before.countedHere);
    EXPECT_NE(after.countedInTheDatabase, before.countedInTheDatabase);
}

// Another engine's run of another kind writes its own tables: a reset of the host's reports,
// which compares these counts, must not take that for a report and read the host again.
TEST_P(OutboxWritesTest, WritesOfOtherTablesThroughAnotherOpeningLeaveTheCountAsRead) {
    outbox().write(db);
    const TableWrites before = outbox().writesSoFar(db);

    for (const auto& each : outboxCases())
        if (each.table != outbox().table) each.write(other);
    other.synchedBookmarkEntityQueries().insert("b1", "{}", false);
    other.deletedBookmarkEntityQueries().insert("b2");
    other.synchedPasswordEntityQueries().insert("p1", "{}", false);
    other.deletedPasswordEntityQueries().insert("p2");
    other.remoteTabQueries().insert("r1", "device-B", "{}", false, 1);
    other.offsetQueries().insertOffset("bookmark", "7");
    other.syncManagerSettingsQueries().setSetting("latestBookmarksSyncTimeMs", "5");

    EXPECT_EQ(outbox().writesSoFar(db), before);
}

// The library's settings, which hold the count, are cleared when the user logs out, through any
// opening. A count that then started again from nothing would, after as many writes as before,
// read as it did before the clear: a reader holding that value would take the writes for none.
TEST_P(OutboxWritesTest, ACountClearedWithTheLibrarySettingsDoesNotComeBackToTheValueReadBefore) {
    for (int write = 0; write < 3; ++write)
        outbox().write(db);
    const TableWrites before = outbox().writesSoFar(db);

    other.syncManagerSettingsQueries().removeAll();
    EXPECT_EQ(outbox().writesSoFar(db).countedInTheDatabase, std::nullopt);
    for (int write = 0; write < 3; ++write) {
        outbox().write(other);
        EXPECT_NE(outbox().writesSoFar(db).countedInTheDatabase, before.countedInTheDatabase) << write;
    }
}

// The count costs two statements per transaction, neither of which needs a statement journal: a
// report, written on its own, runs in one transaction with them; a transaction of many writes
// moves the count once.
TEST_P(OutboxWritesTest, TheCountMovesOncePerTransaction) {
    std::vector<std::string> statements;
    database.driver()->setStatementObserver([&](std::string_view sql) { statements.emplace_back(sql); });
    const auto countMoves = [&] {
        return std::ranges::count_if(
            statements, [](const std::string& sql) { return sql.starts_with("UPDATE SyncManagerSettings"); });
    };

    outbox().write(db);
    ASSERT_EQ(statements.size(), 5u) << ::testing::PrintToString(statements);
    EXPECT_EQ(statements.front(), "BEGIN IMMEDIATE;");
    EXPECT_EQ(countMoves(), 1);
    EXPECT_TRUE(statements[2].starts_with("INSERT OR IGNORE INTO SyncManagerSettings")) << statements[2];
    EXPECT_EQ(statements.back(), "COMMIT;");

    statements.clear();
    db.transaction([&] {
        for (int write = 0; write < 3; ++write)
            outbox().write(db);
        for (const auto& each : outboxCases())
            each.write(db);
    });
    EXPECT_EQ(countMoves(), static_cast<long>(outboxCases().size()));
}

INSTANTIATE_TEST_SUITE_P(Outboxes, OutboxWritesTest, ::testing::ValuesIn(outboxCases()),
                         [](const auto& outboxCase) { return outboxCase.param.table; });

}  // namespace
}  // namespace com::kurno::sync::store
