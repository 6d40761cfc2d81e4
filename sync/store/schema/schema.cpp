/*
 * Holds the SQL that creates the sync database at the current schema and the steps that bring an
 * older database forward. create runs every statement in kCreateStatements, in array order.
 * migrate runs each version step covered by the span from the old version to the new one, in
 * increasing order, so a version 1 database gets step 2 and then step 3. Each step clears the
 * stored offset of the entity it changes, so that entity is pulled again.
 */
#include "sync/store/schema/schema.h"

namespace com::kurno::sync::store::vevuzov {

namespace {

// A new database is created straight at the current version from these statements, and no
// migration step runs on it. RemoteTab already has deviceUuid here, and both password tables
// exist.
constexpr const char* kCreateStatements[] = {
    "CREATE TABLE PendingHistoryChangeEntity (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY,\n"
    "    createdAtMs INTEGER NOT NULL,\n"
    "    payload TEXT NOT NULL,\n"
    "    isDeleted INTEGER NOT NULL\n"
    ")",
    "CREATE TABLE DeletedBookmarkEntity (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY\n"
    ")",
    "CREATE TABLE SynchedBookmarkEntity (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY,\n"
    "    payload TEXT NOT NULL,\n"
    "    isDeleted INTEGER NOT NULL\n"
    ")",
    "CREATE TABLE Setting (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY,\n"
    "    payload TEXT NOT NULL\n"
    ")",
    "CREATE TABLE AllowedPopupWebsite (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY,\n"
    "    payload TEXT NOT NULL,\n"
    "    isDeleted INTEGER NOT NULL\n"
    ")",
    "CREATE TABLE AllowedHttpWebsite (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY,\n"
    "    payload TEXT NOT NULL,\n"
    "    isDeleted INTEGER NOT NULL\n"
    ")",
    "CREATE TABLE DeletedPasswordEntity (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY\n"
    ")",
    "CREATE TABLE SynchedPasswordEntity (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY,\n"
    "    payload TEXT NOT NULL,\n"
    "    isDeleted INTEGER NOT NULL\n"
    ")",
    "CREATE TABLE LocalTab (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY,\n"
    "    payload TEXT NOT NULL,\n"
    "    isDeleted INTEGER NOT NULL\n"
    ")",
    "CREATE TABLE RemoteTab (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY,\n"
    "    payload TEXT NOT NULL,\n"
    "    isDeleted INTEGER NOT NULL,\n"
    "    updatedAt INTEGER NOT NULL,\n"
    "    deviceUuid TEXT NOT NULL DEFAULT ''\n"
    ")",
    "CREATE TABLE offset (\n"
    "    entity_key TEXT NOT NULL PRIMARY KEY,\n"
    "    offset_value TEXT\n"
    ")",
    "CREATE TABLE SyncManagerSettings (\n"
    "    settingKey TEXT NOT NULL PRIMARY KEY,\n"
    "    settingValue TEXT\n"
    ")",
};

// Version 1 to 2: the other devices' tabs gain their device id; they are pulled again.
constexpr const char* kToVersion2[] = {
    "UPDATE offset\nSET offset_value = NULL\nWHERE entity_key = 'tab'",
    "DELETE FROM RemoteTab",
    "ALTER TABLE RemoteTab\nADD COLUMN deviceUuid TEXT NOT NULL DEFAULT ''",
};

// Version 2 to 3: the password tables; passwords are pulled again. Both creates tolerate an
// existing table, so that a database that already has one still opens.
constexpr const char* kToVersion3[] = {
    "UPDATE offset\nSET offset_value = NULL\nWHERE entity_key = 'password'",
    "CREATE TABLE IF NOT EXISTS SynchedPasswordEntity (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY,\n"
    "    payload TEXT NOT NULL,\n"
    "    isDeleted INTEGER NOT NULL\n"
    ")",
    "CREATE TABLE IF NOT EXISTS DeletedPasswordEntity (\n"
    "    uuid TEXT NOT NULL PRIMARY KEY\n"
    ")",
};

// N is deduced from the array, so adding a statement to a list needs no count anywhere else.
template <size_t N>
void runAll(sql::SqlExecutor& driver, const char* const (&statements)[N]) {
    for (const char* statement : statements) {
        driver.execute(statement);
    }
}

}  // namespace

const Schema& Schema::instance() {
    // A function-local static is initialized once, even with concurrent first calls. The private
    // constructor makes this the only instance.
    static const Schema schema;
    return schema;
}

void Schema::create(sql::SqlExecutor& driver) const {
    runAll(driver, kCreateStatements);
}

void Schema::migrate(sql::SqlExecutor& driver, int32_t oldVersion, int32_t newVersion) const {
    // These are two independent checks, not else-if. For old 1 and new 3 both run, version 2's
    // step first. For old 3 neither runs.
    if (oldVersion <= 1 && newVersion >= 2) runAll(driver, kToVersion2);
    if (oldVersion <= 2 && newVersion >= 3) runAll(driver, kToVersion3);
}

}  // namespace com::kurno::sync::store::vevuzov
