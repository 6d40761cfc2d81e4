/*
 * Checks the schema that opening a data::db::Database leaves on disk. A fresh file gets twelve
 * tables with exact stored definitions, user_version 3 and WAL journaling. Files stamped as
 * version 1 or 2 are migrated to 3, with their rows kept or reset as the expectations state. Old
 * files are built by hand through rawConnection before the store opens them, then inspected
 * through a new raw connection after close. One test drives Schema::migrate with a recording
 * executor to count the statements each version range runs, and one checks that a version newer
 * than 3 is refused.
 */
#include "sync/store/schema/schema.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sync/store/sql/sql_exception.h"
#include "sync/store/store_test_support.h"

namespace com::kurno::sync::store::vevuzov {
namespace {

using testing::kDatabaseName;
using testing::rawConnection;
using testing::TemporaryDirectory;

// Collects the first column of every row as text. SQL NULL becomes the string "NULL", so a test
// can tell a cleared value from a value that is present.
std::vector<std::string> column(sql::Connection& connection, const std::string& sql) {
    std::vector<std::string> values;
    connection.executeQuery(std::nullopt, sql, 0, nullptr, [&](sql::SqlCursor& cursor) {
        while (cursor.next())
            values.push_back(cursor.getText(0).value_or("NULL"));
    });
    return values;
}

// Table definitions as SQLite keeps them, in creation order.
std::vector<std::string> storedDefinitions(sql::Connection& connection) {
    // The sql column holds each CREATE statement as written, whitespace included, which is why the
    // expected strings carry their newlines and indentation.
    return column(connection, "SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
}

TEST(SchemaTest, ANewDatabaseHasTheTwelveTablesInOrderWithTheirExactDefinitions) {
    TemporaryDirectory directory;
    // Opening and closing once is enough for the store to create and stamp the file; the checks
    // then read it through a separate raw connection.
    data::db::Database database;
    database.open(kDatabaseName, directory.path());
    database.close();
    auto connection = rawConnection(directory.path());
    const std::vector<std::string> expected = {
        "CREATE TABLE PendingHistoryChangeEntity (\n    uuid TEXT NOT NULL PRIMARY KEY,\n    createdAtMs "
        "INTEGER NOT NULL,\n    payload TEXT NOT NULL,\n    isDeleted INTEGER NOT NULL\n)",
        "CREATE TABLE DeletedBookmarkEntity (\n    uuid TEXT NOT NULL PRIMARY KEY\n)",
        "CREATE TABLE SynchedBookmarkEntity (\n    uuid TEXT NOT NULL PRIMARY KEY,\n    payload TEXT NOT "
        "NULL,\n    isDeleted INTEGER NOT NULL\n)",
        "CREATE TABLE Setting (\n    uuid TEXT NOT NULL PRIMARY KEY,\n    payload TEXT NOT NULL\n)",
        "CREATE TABLE AllowedPopupWebsite (\n    uuid TEXT NOT NULL PRIMARY KEY,\n    payload TEXT NOT "
        "NULL,\n    isDeleted INTEGER NOT NULL\n)",
        "CREATE TABLE AllowedHttpWebsite (\n    uuid TEXT NOT NULL PRIMARY KEY,\n    payload TEXT NOT "
        "NULL,\n    isDeleted INTEGER NOT NULL\n)",
        "CREATE TABLE DeletedPasswordEntity (\n    uuid TEXT NOT NULL PRIMARY KEY\n)",
        "CREATE TABLE SynchedPasswordEntity (\n    uuid TEXT NOT NULL PRIMARY KEY,\n    payload TEXT NOT "
        "NULL,\n    isDeleted INTEGER NOT NULL\n)",
        "CREATE TABLE LocalTab (\n    uuid TEXT NOT NULL PRIMARY KEY,\n    payload TEXT NOT NULL,\n    "
        "isDeleted INTEGER NOT NULL\n)",
        "CREATE TABLE RemoteTab (\n    uuid TEXT NOT NULL PRIMARY KEY,\n    payload TEXT NOT NULL,\n    "
        "isDeleted INTEGER NOT NULL,\n    updatedAt INTEGER NOT NULL,\n    deviceUuid TEXT NOT NULL DEFAULT "
        "''\n)",
        "CREATE TABLE offset (\n    entity_key TEXT NOT NULL PRIMARY KEY,\n    offset_value TEXT\n)",
        "CREATE TABLE SyncManagerSettings (\n    settingKey TEXT NOT NULL PRIMARY KEY,\n    settingValue "
        "TEXT\n)",
    };
    EXPECT_EQ(storedDefinitions(*connection), expected);
    EXPECT_EQ(connection->readText("PRAGMA user_version"), "3");
    // WAL mode is kept in the file itself, so a fresh connection reports it.
    EXPECT_EQ(connection->readText("PRAGMA journal_mode"), "wal");
}

// The tables every old version has, with rows that the migrations must touch or keep.
void createVersionOneTables(sql::Connection& connection) {
    // Each statement runs on its own. The two INSERTs give offsets for three entities and one
    // deleted bookmark, rows that the migration tests later expect cleared or kept.
    for (const char* statement : {
             "CREATE TABLE PendingHistoryChangeEntity (uuid TEXT NOT NULL PRIMARY KEY, createdAtMs INTEGER "
             "NOT NULL, payload TEXT NOT NULL, isDeleted INTEGER NOT NULL)",
             "CREATE TABLE DeletedBookmarkEntity (uuid TEXT NOT NULL PRIMARY KEY)",
             "CREATE TABLE SynchedBookmarkEntity (uuid TEXT NOT NULL PRIMARY KEY, payload TEXT NOT NULL, "
             "isDeleted INTEGER NOT NULL)",
             "CREATE TABLE Setting (uuid TEXT NOT NULL PRIMARY KEY, payload TEXT NOT NULL)",
             "CREATE TABLE AllowedPopupWebsite (uuid TEXT NOT NULL PRIMARY KEY, payload TEXT NOT NULL, "
             "isDeleted INTEGER NOT NULL)",
             "CREATE TABLE AllowedHttpWebsite (uuid TEXT NOT NULL PRIMARY KEY, payload TEXT NOT NULL, "
             "isDeleted INTEGER NOT NULL)",
             "CREATE TABLE LocalTab (uuid TEXT NOT NULL PRIMARY KEY, payload TEXT NOT NULL, isDeleted "
             "INTEGER NOT NULL)",
             "CREATE TABLE RemoteTab (uuid TEXT NOT NULL PRIMARY KEY, payload TEXT NOT NULL, isDeleted "
             "INTEGER NOT NULL, updatedAt INTEGER NOT NULL)",
             "CREATE TABLE offset (entity_key TEXT NOT NULL PRIMARY KEY, offset_value TEXT)",
             "CREATE TABLE SyncManagerSettings (settingKey TEXT NOT NULL PRIMARY KEY, settingValue TEXT)",
             "INSERT INTO offset VALUES ('tab', 't-7'), ('password', 'p-7'), ('history', 'h-7')",
             "INSERT INTO DeletedBookmarkEntity VALUES ('kept')",
         }) {
        connection.execute(statement);
    }
}

// Offsets as "key=value", sorted by key, with NULL spelled out. After a version 1 migration this
// gives {"history=h-7", "password=NULL", "tab=NULL"}.
std::vector<std::string> offsets(sql::Connection& connection) {
    return column(connection,
                  "SELECT entity_key || '=' || ifnull(offset_value, 'NULL') FROM offset ORDER BY entity_key");
}

TEST(SchemaTest, AVersionOneDatabaseIsMigratedToVersionThree) {
    TemporaryDirectory directory;
    {
        auto connection = rawConnection(directory.path());
        createVersionOneTables(*connection);
        // Row r1 uses the four-column version 1 RemoteTab; its absence afterwards shows that
        // migrating from 1 empties the table.
        connection->execute("INSERT INTO RemoteTab VALUES ('r1', '{}', 0, 5)");
        // Stamping version 1 makes the store migrate on open. The scope closes this raw connection
        // before the store opens the file.
        connection->execute("PRAGMA user_version = 1");
    }
    data::db::Database database;
    auto sync = database.open(kDatabaseName, directory.path());
    // Written through the store's query object after migration, so it needs the deviceUuid column
    // that version 1 lacks.
    sync->remoteTabQueries().insert("r2", "device", "{}", false, 9);
    database.close();

    auto connection = rawConnection(directory.path());
    EXPECT_EQ(connection->readText("PRAGMA user_version"), "3");
    // History's offset survives, while the tab and password offsets are cleared to NULL.
    EXPECT_EQ(offsets(*connection), (std::vector<std::string>{"history=h-7", "password=NULL", "tab=NULL"}));
    // Old remote tabs are dropped; the column is appended last.
    EXPECT_EQ(column(*connection, "SELECT uuid || ',' || deviceUuid FROM RemoteTab"),
              std::vector<std::string>{"r2,device"});
    std::vector<std::string> names;
    connection->executeQuery(std::nullopt, "PRAGMA table_info(RemoteTab)", 0, nullptr,
                             [&](sql::SqlCursor& cursor) {
                                 while (cursor.next())
                                     names.push_back(cursor.requireText(1));
                             });
    EXPECT_EQ(names, (std::vector<std::string>{"uuid", "payload", "isDeleted", "updatedAt", "deviceUuid"}));
    EXPECT_EQ(column(*connection, "SELECT uuid FROM DeletedBookmarkEntity"),
              std::vector<std::string>{"kept"});
    // Both password tables, absent from the version 1 file, must exist after the migration.
    EXPECT_EQ(column(*connection,
                     "SELECT count(*) FROM sqlite_master WHERE name IN ('SynchedPasswordEntity', "
                     "'DeletedPasswordEntity')"),
              std::vector<std::string>{"2"});
}

TEST(SchemaTest, AVersionTwoDatabaseKeepsItsPasswordRowsAndOpensWhenBothPasswordTablesExist) {
    TemporaryDirectory directory;
    {
        auto connection = rawConnection(directory.path());
        createVersionOneTables(*connection);
        // Builds a version 2 file: the version 1 tables plus deviceUuid and both password tables,
        // each with one row.
        connection->execute("ALTER TABLE RemoteTab ADD COLUMN deviceUuid TEXT NOT NULL DEFAULT ''");
        connection->execute("INSERT INTO RemoteTab VALUES ('r1', '{}', 0, 5, 'd')");
        connection->execute(
            "CREATE TABLE SynchedPasswordEntity (uuid TEXT NOT NULL PRIMARY KEY, payload TEXT NOT NULL, "
            "isDeleted INTEGER NOT NULL)");
        connection->execute("INSERT INTO SynchedPasswordEntity VALUES ('p1', 'x', 0)");
        connection->execute("CREATE TABLE DeletedPasswordEntity (uuid TEXT NOT NULL PRIMARY KEY)");
        connection->execute("INSERT INTO DeletedPasswordEntity VALUES ('gone')");
        connection->execute("PRAGMA user_version = 2");
    }
    data::db::Database database;
    auto sync = database.open(kDatabaseName, directory.path());
    // Opening must not fail even though both password tables already exist, and it must keep their
    // rows.
    EXPECT_EQ(sync->synchedPasswordEntityQueries().getAll().executeAsList().size(), 1u);
    EXPECT_EQ(sync->deletedPasswordEntityQueries().getAll().executeAsList(),
              std::vector<std::string>{"gone"});
    EXPECT_EQ(sync->remoteTabQueries().count().executeAsOne(), 1);  // version 2 keeps remote tabs
    // From version 2 only the password offset is reset; the tab offset t-7 stays, unlike in the
    // version 1 case.
    EXPECT_EQ(sync->offsetQueries().getOffset("password").executeAsOne().offset_value(), std::nullopt);
    EXPECT_EQ(sync->offsetQueries().getOffset("tab").executeAsOne().offset_value(), "t-7");
}

TEST(SchemaTest, MigrateRunsOnlyTheBlocksBetweenTheVersions) {
    // Records the text of each executed statement and ignores queries, so migrate runs without a
    // database.
    struct RecordingExecutor final : sql::SqlExecutor {
        void execute(sql::StatementId, std::string_view sql, int, const sql::Binder&) override {
            statements.emplace_back(sql);
        }
        void executeQuery(sql::StatementId, std::string_view, int, const sql::Binder&,
                          const sql::CursorReader&) override {}
        std::vector<std::string> statements;
    };
    const struct {
        int32_t from, to;
        size_t statements;
    } cases[] = {{1, 3, 6}, {2, 3, 3}, {1, 2, 3}, {3, 3, 0}, {0, 3, 6}};
    for (const auto& each : cases) {
        RecordingExecutor executor;
        Schema::instance().migrate(executor, each.from, each.to);
        EXPECT_EQ(executor.statements.size(), each.statements) << each.from << "->" << each.to;
    }
}

TEST(SchemaTest, ADatabaseOfANewerVersionIsRefused) {
    TemporaryDirectory directory;
    {
        auto connection = rawConnection(directory.path());
        // Only the version stamp is written, so opening must reject the file on that number alone.
        connection->execute("PRAGMA user_version = 4");
    }
    data::db::Database database;
    try {
        database.open(kDatabaseName, directory.path());
        FAIL() << "opened a database of version 4";
    } catch (const sql::SqlException& error) {
        // The error names both the file's version and the version the store supports.
        EXPECT_STREQ(error.what(), "Database version 4 newer than config version 3");
    }
}

}  // namespace
}  // namespace com::kurno::sync::store::vevuzov
