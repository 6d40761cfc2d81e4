#include <gtest/gtest.h>

#include <optional>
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

// The payload tables share one statement template; each must still run its table's exact texts.
template <class Queries>
std::vector<std::string> statementsOf(data::db::Database& database, Queries& queries) {
    std::vector<std::string> statements;
    database.driver()->setStatementObserver([&](std::string_view sql) { statements.emplace_back(sql); });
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
