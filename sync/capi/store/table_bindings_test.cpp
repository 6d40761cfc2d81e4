/*
 * Exercises the store bindings through the C interface. The write test checks that each write
 * lands in its own columns, and the removal test that each removal reaches only its own table.
 * Reading members are checked to build queries without creating the database file, and handles to
 * outlive the database, driver or queries they stand for without leaving descriptors open. Further
 * tests cover the deleted-bookmarks repository over lists larger than one statement binds, and how
 * rows compare, copy and print. Most tests open a keyed database in a temporary directory and
 * check results with SQL run through the database's own driver or by reading the file under its
 * key.
 */
#include <dirent.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/store/store_table_test_support.h"
#include "sync/store/db/database.h"
#include "sync/store/sql/sql_statement.h"
#include "sync/store/sync_database.h"
#include "testing/host/scoped_logger.h"

namespace com::kurno::sync::capi {
namespace {

using namespace test_support;

// Builds prefix followed by 0 to count-1; for example ("b-", 3) gives b-0, b-1, b-2. A count of
// zero or less gives an empty list.
std::vector<std::string> numberedUuids(const std::string& prefix, int count) {
    std::vector<std::string> uuids;
    for (int i = 0; i < count; ++i)
        uuids.push_back(prefix + std::to_string(i));
    return uuids;
}

// The tables emptied before each write case. A table left out here would carry one case's rows
// into the next and skew its expected text.
const char* const kTables[] = {"AllowedHttpWebsite",
                               "AllowedPopupWebsite",
                               "DeletedBookmarkEntity",
                               "DeletedPasswordEntity",
                               "LocalTab",
                               "offset",
                               "PendingHistoryChangeEntity",
                               "RemoteTab",
                               "Setting",
                               "SyncManagerSettings",
                               "SynchedBookmarkEntity",
                               "SynchedPasswordEntity"};

std::string firstText(store::sql::SqlDriver& driver, const std::string& sql) {
    std::string text = "<none>";
    driver.executeQuery(std::nullopt, sql, 0, nullptr, [&](store::sql::SqlCursor& cursor) {
        if (cursor.next()) text = cursor.getText(0).value_or("<null>");
    });
    return text;
}

// One write made through the interface, the query that reads its effect back, the text expected
// from that query, and how many log events the write itself may record.
struct WriteCase {
    const char* what;
    std::function<void(libkurnosync_kref_com_kurno_sync_store_SyncDatabase)> write;
    const char* select;
    const char* expected;
    size_t errorLines;
};

const auto& kSettings() {
    return kStore().settings;
}
const auto& kTabs() {
    return kStore().tabs;
}

TEST(StoreWrites, EveryWriteLandsInItsOwnColumnsAndNothingElse) {
    const auto& s = kStore().SyncDatabase;
    // Gets a remote-tab query object handle of db and passes the binding table and typed reference
    // to body. The handle is released when this helper returns.
    const auto remoteTabs = [&](auto db, auto body) {
        Owned q(s.get_remoteTabQueries(db));
        body(kTabs().RemoteTabQueries, libkurnosync_kref_com_kurno_sync_store_tabs_RemoteTabQueries{q.ref()});
    };
    const auto settings = [&](auto db, auto body) {
        Owned q(s.get_settingQueries(db));
        body(kSettings().SettingQueries,
             libkurnosync_kref_com_kurno_sync_store_settings_SettingQueries{q.ref()});
    };
    // Seeds Setting with a and b, then removes the given uuids through a host list, so every
    // removal case starts from "a,b".
    const auto removeSettings = [&](auto db, const std::vector<std::string>& uuids) {
        settings(db, [](const auto& t, auto q) {
            t.insert(q, "a", "pa");
            t.insert(q, "b", "pb");
        });
        Owned list(newTextList(uuids));
        settings(db, [&](const auto& t, auto q) { t.removeByUuids(q, {list.ref()}); });
    };
    const WriteCase cases[] = {
        {"history columns in the statement's order",
         [&](auto db) {
             Owned q(s.get_historyQueries(db));
             // Arguments go in statement order: uuid, payload, createdAtMs, isDeleted. The select
             // reads them back in another order to show each lands in its own column, with true
             // stored as 1.
             kStore().history.HistoryQueries.insert({q.ref()}, "h-1", "payload-h", 1234, true);
         },
         "SELECT uuid||'|'||createdAtMs||'|'||payload||'|'||isDeleted FROM PendingHistoryChangeEntity",
         "h-1|1234|payload-h|1", 0},
        {"remote tab columns in the statement's order",
         [&](auto db) {
             // The order is uuid, deviceUuid, payload, isDeleted, updatedAt. 1<<40 is
             // 1099511627776, a value past 32 bits, so a narrowing anywhere on the way would show
             // in the text.
             remoteTabs(db,
                        [](const auto& t, auto q) { t.insert(q, "t-1", "d-1", "p-1", false, 1LL << 40); });
         },
         "SELECT uuid||'|'||payload||'|'||isDeleted||'|'||updatedAt||'|'||deviceUuid FROM RemoteTab",
         "t-1|p-1|0|1099511627776|d-1", 0},
        {"a second insert of a uuid replaces the first",
         [&](auto db) {
             Owned q(s.get_synchedBookmarkEntityQueries(db));
             kStore().bookmarks.SynchedBookmarkEntityQueries.insert({q.ref()}, "b-1", "first", true);
             // The same uuid written again leaves one row with the second payload and flag, so
             // group_concat yields a single entry.
             kStore().bookmarks.SynchedBookmarkEntityQueries.insert({q.ref()}, "b-1", "second", false);
         },
         "SELECT group_concat(uuid||'|'||payload||'|'||isDeleted, ';') FROM SynchedBookmarkEntity",
         "b-1|second|0", 0},
        {"passwords",
         [&](auto db) {
             Owned q(s.get_synchedPasswordEntityQueries(db));
             kStore().passwords.SynchedPasswordEntityQueries.insert({q.ref()}, "p-1", "pp", true);
             Owned d(s.get_deletedPasswordEntityQueries(db));
             kStore().passwords.DeletedPasswordEntityQueries.insert({d.ref()}, "p-2");
             // Inserting p-2 a second time records no error and still leaves a single row.
             kStore().passwords.DeletedPasswordEntityQueries.insert({d.ref()}, "p-2");
         },
         "SELECT (SELECT group_concat(uuid||'|'||payload||'|'||isDeleted) FROM SynchedPasswordEntity)"
         "||';'||(SELECT group_concat(uuid) FROM DeletedPasswordEntity)",
         "p-1|pp|1;p-2", 0},
        {"website lists and local tabs",
         [&](auto db) {
             Owned http(s.get_allowedHttpWebsiteQueries(db));
             kSettings().AllowedHttpWebsiteQueries.insert({http.ref()}, "h.example", "ph", false);
             Owned popup(s.get_allowedPopupWebsiteQueries(db));
             kSettings().AllowedPopupWebsiteQueries.insert({popup.ref()}, "p.example", "pp", true);
             Owned local(s.get_localTabQueries(db));
             kTabs().LocalTabQueries.insert({local.ref()}, "l-1", "pl", true);
         },
         "SELECT (SELECT uuid||'|'||payload||'|'||isDeleted FROM AllowedHttpWebsite)||';'||"
         "(SELECT uuid||'|'||payload||'|'||isDeleted FROM AllowedPopupWebsite)||';'||"
         "(SELECT uuid||'|'||payload||'|'||isDeleted FROM LocalTab)",
         "h.example|ph|0;p.example|pp|1;l-1|pl|1", 0},
        {"an absent offset and setting value are SQL NULL",
         [&](auto db) {
             Owned offsets(s.get_offsetQueries(db));
             kStore().internal.OffsetQueries.insertOffset({offsets.ref()}, "bookmark", "7");
             // A nullptr value for an existing key replaces "7" with SQL NULL, which typeof
             // reports as null.
             kStore().internal.OffsetQueries.insertOffset({offsets.ref()}, "bookmark", nullptr);
             Owned settingsQ(s.get_syncManagerSettingsQueries(db));
             kStore().internal.SyncManagerSettingsQueries.setSetting({settingsQ.ref()}, "k", nullptr);
         },
         "SELECT (SELECT entity_key||'|'||typeof(offset_value) FROM offset)||';'||"
         "(SELECT settingKey||'|'||typeof(settingValue) FROM SyncManagerSettings)",
         "bookmark|null;k|null", 0},
        {"NULL where a value is needed writes nothing",
         [&](auto db) {
             Owned q(s.get_historyQueries(db));
             // A nullptr payload, where the column needs a value, writes no row and records
             // exactly one log event.
             kStore().history.HistoryQueries.insert({q.ref()}, "h-1", nullptr, 1, false);
         },
         "SELECT count(*) FROM PendingHistoryChangeEntity", "0", 1},
        {"device tabs at and before the bound go, later ones and other devices' stay",
         [&](auto db) {
             remoteTabs(db, [](const auto& t, auto q) {
                 t.insert(q, "t-99", "d-1", "p", false, 99);
                 t.insert(q, "t-100", "d-1", "p", false, 100);
                 t.insert(q, "t-101", "d-1", "p", false, 101);
                 t.insert(q, "t-50", "d-2", "p", false, 50);
                 // Only d-1's tabs at 99 and 100 fall under the inclusive bound; t-101 and d-2's
                 // t-50 remain.
                 t.removeDeviceTabsOlderThanInclusive(q, "d-1", 100);
             });
         },
         "SELECT group_concat(uuid, ',') FROM (SELECT uuid FROM RemoteTab ORDER BY uuid)", "t-101,t-50", 0},
        {"only tabs marked deleted are removed",
         [&](auto db) {
             remoteTabs(db, [](const auto& t, auto q) {
                 t.insert(q, "gone", "d-1", "p", true, 1);
                 t.insert(q, "kept", "d-1", "p", false, 1);
                 // Only "gone" is flagged deleted, so "kept" is the one row left.
                 t.remoteDeletedTabs(q);
             });
         },
         "SELECT group_concat(uuid) FROM RemoteTab", "kept", 0},
        {"a uuid is bound, never spliced into the statement",
         [&](auto db) { removeSettings(db, {"x' OR '1'='1"}); }, "SELECT group_concat(uuid) FROM Setting",
         "a,b", 0},
        {"the listed uuids go",
         [&](auto db) {
             // "b" is removed and "c", which is absent, is ignored, leaving "a".
             removeSettings(db, {"b", "c"});
         },
         "SELECT group_concat(uuid) FROM Setting", "a", 0},
        {"an empty collection deletes nothing", [&](auto db) { removeSettings(db, {}); },
         "SELECT group_concat(uuid) FROM Setting", "a,b", 0},
        {"more uuids than one statement binds delete nothing",
         [&](auto db) {
             // 999 numbered uuids plus "a" make 1000, one past the limit, so the list is refused
             // whole. "a" survives and one error event is logged.
             auto uuids = numberedUuids("u-", 999);
             uuids.push_back("a");
             removeSettings(db, uuids);
         },
         "SELECT group_concat(uuid) FROM Setting", "a,b", 1},
        {"an element that is not a text fails before anything runs",
         [&](auto db) {
             settings(db, [](const auto& t, auto q) { t.insert(q, "a", "pa"); });
             Owned list(newTextList({"a"}));
             // A number added to the host's list is an element that is not a text. The whole
             // removal fails, so "a" is kept and one event is logged.
             Owned number(api().createNullableLong(5));
             kUtil().addToList({list.ref()}, {number.ref()});
             settings(db, [&](const auto& t, auto q) { t.removeByUuids(q, {list.ref()}); });
         },
         "SELECT group_concat(uuid) FROM Setting", "a", 1},
        {"removeAll empties only its table",
         [&](auto db) {
             settings(db, [](const auto& t, auto q) { t.insert(q, "a", "pa"); });
             Owned q(s.get_deletedBookmarkEntityQueries(db));
             kStore().bookmarks.DeletedBookmarkEntityQueries.insert({q.ref()}, "x");
             // removeAll on deleted bookmarks leaves Setting's row, so the counts read "0;1".
             kStore().bookmarks.DeletedBookmarkEntityQueries.removeAll({q.ref()});
         },
         "SELECT (SELECT count(*) FROM DeletedBookmarkEntity)||';'||(SELECT count(*) FROM Setting)", "0;1",
         0},
    };
    // One database for every case, emptied in between: opening a keyed database is dear.
    TemporaryDirectory directory;
    // One keyed database is opened for all cases; its driver is reached by casting the database
    // handle's object to data::db::Database.
    Owned database(kDb().Database.create());
    Owned db(kDb().Database.open({database.ref()}, kDatabaseName, directory.path().c_str()));
    auto& driver = *static_cast<const data::db::Database&>(*objectOf(database.ref())).driver();
    for (const auto& c : cases) {
        // All tables are emptied in one transaction before each case, so cases do not depend on
        // their order.
        driver.transaction([&] {
            for (const char* table : kTables)
                driver.execute(std::string("DELETE FROM ") + table);
        });
        {
            ::kurno::testing::ScopedLogger logs;
            // The logger records only while in scope, so only the write's own events are counted,
            // not those of the check query.
            c.write({db.ref()});
            EXPECT_EQ(logs.recorder().events().size(), c.errorLines) << c.what;
        }
        EXPECT_EQ(firstText(driver, c.select), c.expected) << c.what;
    }
}

// Each table's removing members, reached through its query object.
struct TableRemovals {
    // The table's name as used in SQL, and the column that keysLeft reads from it.
    const char* table;
    const char* keyColumn;
    std::function<void(void* db, const char* key)> insert;
    std::function<void(void* db)> removeAll;
    // The removal test skips a table whose removeByUuids is empty.
    std::function<void(void* db, void* uuids)> removeByUuids;  // empty where the table has none
};

// Runs body with a handle of one query object of the database, released before it returns.
template <class Getter, class Body>
void withQueries(Getter getter, void* db, Body body) {
    // The handle is typed as the database reference that each getter expects.
    Owned queries(getter(libkurnosync_kref_com_kurno_sync_store_SyncDatabase{db}));
    body(queries.ref());
}

template <class Getter, class Ops>
std::function<void(void*)> removeAllOf(Getter getter, const Ops& ops) {
    // ops is captured by reference, so the binding table it names must outlive the returned
    // function.
    return [getter, &ops](void* db) { withQueries(getter, db, [&](void* q) { ops.removeAll({q}); }); };
}

template <class Getter, class Ops>
std::function<void(void*, void*)> removeByUuidsOf(Getter getter, const Ops& ops) {
    return [getter, &ops](void* db, void* uuids) {
        withQueries(getter, db, [&](void* q) { ops.removeByUuids({q}, {uuids}); });
    };
}

template <class Getter, class Ops>
std::function<void(void*, const char*)> insertUuidOf(Getter getter, const Ops& ops) {
    return [getter, &ops](void* db, const char* key) {
        // For tables whose insert takes only the key.
        withQueries(getter, db, [&](void* q) { ops.insert({q}, key); });
    };
}

template <class Getter, class Ops>
std::function<void(void*, const char*)> insertPayloadOf(Getter getter, const Ops& ops) {
    return [getter, &ops](void* db, const char* key) {
        // For tables whose insert takes the key, a payload and an isDeleted flag; here payload "p"
        // with isDeleted true.
        withQueries(getter, db, [&](void* q) { ops.insert({q}, key, "p", true); });
    };
}

std::vector<TableRemovals> everyTable() {
    const auto& s = kStore().SyncDatabase;
    const auto& b = kStore().bookmarks;
    const auto& p = kStore().passwords;
    const auto& st = kSettings();
    const auto& t = kTabs();
    const auto& i = kStore().internal;
    const auto& h = kStore().history;
    // The order here is the order of entries in keysLeft's text. Five tables have no removeByUuids
    // member: SynchedBookmarkEntity, SynchedPasswordEntity, RemoteTab, offset and
    // SyncManagerSettings.
    return {
        {"DeletedBookmarkEntity", "uuid",
         insertUuidOf(s.get_deletedBookmarkEntityQueries, b.DeletedBookmarkEntityQueries),
         removeAllOf(s.get_deletedBookmarkEntityQueries, b.DeletedBookmarkEntityQueries),
         removeByUuidsOf(s.get_deletedBookmarkEntityQueries, b.DeletedBookmarkEntityQueries)},
        {"DeletedPasswordEntity", "uuid",
         insertUuidOf(s.get_deletedPasswordEntityQueries, p.DeletedPasswordEntityQueries),
         removeAllOf(s.get_deletedPasswordEntityQueries, p.DeletedPasswordEntityQueries),
         removeByUuidsOf(s.get_deletedPasswordEntityQueries, p.DeletedPasswordEntityQueries)},
        {"SynchedBookmarkEntity", "uuid",
         insertPayloadOf(s.get_synchedBookmarkEntityQueries, b.SynchedBookmarkEntityQueries),
         removeAllOf(s.get_synchedBookmarkEntityQueries, b.SynchedBookmarkEntityQueries), nullptr},
        {"SynchedPasswordEntity", "uuid",
         insertPayloadOf(s.get_synchedPasswordEntityQueries, p.SynchedPasswordEntityQueries),
         removeAllOf(s.get_synchedPasswordEntityQueries, p.SynchedPasswordEntityQueries), nullptr},
        {"AllowedHttpWebsite", "uuid",
         insertPayloadOf(s.get_allowedHttpWebsiteQueries, st.AllowedHttpWebsiteQueries),
         removeAllOf(s.get_allowedHttpWebsiteQueries, st.AllowedHttpWebsiteQueries),
         removeByUuidsOf(s.get_allowedHttpWebsiteQueries, st.AllowedHttpWebsiteQueries)},
        {"AllowedPopupWebsite", "uuid",
         insertPayloadOf(s.get_allowedPopupWebsiteQueries, st.AllowedPopupWebsiteQueries),
         removeAllOf(s.get_allowedPopupWebsiteQueries, st.AllowedPopupWebsiteQueries),
         removeByUuidsOf(s.get_allowedPopupWebsiteQueries, st.AllowedPopupWebsiteQueries)},
        {"LocalTab", "uuid", insertPayloadOf(s.get_localTabQueries, t.LocalTabQueries),
         removeAllOf(s.get_localTabQueries, t.LocalTabQueries),
         removeByUuidsOf(s.get_localTabQueries, t.LocalTabQueries)},
        {"Setting", "uuid",
         [](void* db, const char* key) {
             // Setting's insert takes only a key and a payload.
             withQueries(kStore().SyncDatabase.get_settingQueries, db,
                         [&](void* q) { kSettings().SettingQueries.insert({q}, key, "p"); });
         },
         removeAllOf(s.get_settingQueries, st.SettingQueries),
         removeByUuidsOf(s.get_settingQueries, st.SettingQueries)},
        {"PendingHistoryChangeEntity", "uuid",
         [](void* db, const char* key) {
             withQueries(kStore().SyncDatabase.get_historyQueries, db,
                         [&](void* q) { kStore().history.HistoryQueries.insert({q}, key, "p", 1, false); });
         },
         removeAllOf(s.get_historyQueries, h.HistoryQueries),
         removeByUuidsOf(s.get_historyQueries, h.HistoryQueries)},
        {"RemoteTab", "uuid",
         [](void* db, const char* key) {
             // The remote-tab insert also needs a device and a time, here "d" and 1.
             withQueries(kStore().SyncDatabase.get_remoteTabQueries, db,
                         [&](void* q) { kTabs().RemoteTabQueries.insert({q}, key, "d", "p", false, 1); });
         },
         removeAllOf(s.get_remoteTabQueries, t.RemoteTabQueries), nullptr},
        {"offset", "entity_key",
         [](void* db, const char* key) {
             // offset is keyed by entity_key rather than uuid, and written through insertOffset.
             withQueries(kStore().SyncDatabase.get_offsetQueries, db,
                         [&](void* q) { kStore().internal.OffsetQueries.insertOffset({q}, key, "7"); });
         },
         removeAllOf(s.get_offsetQueries, i.OffsetQueries), nullptr},
        {"SyncManagerSettings", "settingKey",
         [](void* db, const char* key) {
             // SyncManagerSettings is keyed by settingKey and written through setSetting.
             withQueries(kStore().SyncDatabase.get_syncManagerSettingsQueries, db, [&](void* q) {
                 kStore().internal.SyncManagerSettingsQueries.setSetting({q}, key, "v");
             });
         },
         removeAllOf(s.get_syncManagerSettingsQueries, i.SyncManagerSettingsQueries), nullptr},
    };
}

// The keys left in every table, "table:key,key;..." in the order of the list; the counts of the
// outboxes' writes, which those writes keep among the library's settings, left out.
std::string keysLeft(store::sql::SqlDriver& driver, const std::vector<TableRemovals>& tables) {
    std::string out;
    for (const auto& table : tables) {
        // ifnull turns an empty table's NULL group_concat into "", so an emptied table reads
        // "Setting:;". Keys are sorted, giving for example "Setting:a,b;".
        out += std::string(table.table) + ":" +
               firstText(driver, std::string("SELECT ifnull(group_concat(k), '') FROM (SELECT ") +
                                     table.keyColumn + " AS k FROM " + table.table +
                                     " WHERE k NOT LIKE 'writeCount.%' ORDER BY k)") +
               ";";
    }
    return out;
}

TEST(StoreWrites, EachRemovalReachesItsOwnTableOnly) {
    TemporaryDirectory directory;
    Owned database(kDb().Database.create());
    Owned db(kDb().Database.open({database.ref()}, kDatabaseName, directory.path().c_str()));
    auto& driver = *static_cast<const data::db::Database&>(*objectOf(database.ref())).driver();
    const auto tables = everyTable();
    std::string expected;
    for (const auto& table : tables) {
        // Every table gets keys a and b, so any write that spills into another table shows up in
        // that table's entry.
        table.insert(db.ref(), "a");
        table.insert(db.ref(), "b");
        expected += std::string(table.table) + ":a,b;";
    }
    // After the inserts, every table must hold exactly a and b.
    ASSERT_EQ(keysLeft(driver, tables), expected);

    Owned uuids(newTextList({"a"}));
    for (const auto& table : tables) {
        // Tables without a uuid removal are skipped and keep a,b until removeAll.
        if (!table.removeByUuids) continue;
        table.removeByUuids(db.ref(), uuids.ref());
        const std::string before = std::string(table.table) + ":a,b;";
        // Only this table's entry changes, from a,b to b. The whole text is compared, so a removal
        // that touched any other table fails here.
        expected.replace(expected.find(before), before.size(), std::string(table.table) + ":b;");
        EXPECT_EQ(keysLeft(driver, tables), expected) << table.table;
    }
    for (const auto& table : tables) {
        table.removeAll(db.ref());
        const size_t start = expected.find(std::string(table.table) + ":");
        const size_t end = expected.find(';', start);
        // The text from the table's name up to its ';' is replaced, so for example "Setting:b;"
        // becomes "Setting:;". The other tables' entries stay as they were.
        expected.replace(start, end - start, std::string(table.table) + ":");
        EXPECT_EQ(keysLeft(driver, tables), expected) << table.table;
    }
}

TEST(StoreReads, ReadingMembersMakeNoFileTheFirstWriteDoesAndDatabasesOverOneDriverShareRows) {
    TemporaryDirectory directory;
    const std::string file = directory.file(kDatabaseName);
    // Builds one driver through the factory and two databases over it through the statics object.
    Owned factory(kDb().DriverFactory.create(kDatabaseName, directory.path().c_str()));
    Owned driver(kDb().DriverFactory.createDriver({factory.ref()}));
    Owned statics(kStore().SyncDatabase.Statics._instance());
    Owned first(kStore().SyncDatabase.Statics.newInstance({statics.ref()}, {driver.ref()}));
    Owned second(kStore().SyncDatabase.Statics.newInstance({statics.ref()}, {driver.ref()}));
    const auto& s = kStore().SyncDatabase;
    {
        Owned tabs(s.get_remoteTabQueries({first.ref()}));
        Owned offsets(s.get_offsetQueries({first.ref()}));
        Owned settings(s.get_syncManagerSettingsQueries({first.ref()}));
        Owned history(s.get_historyQueries({first.ref()}));
        const auto& t = kTabs().RemoteTabQueries;
        // Every reading member must return a query object while the file still does not exist.
        const Owned queries[] = {
            Owned(t.count({tabs.ref()})),
            Owned(t.getActiveTabs({tabs.ref()})),
            Owned(t.getAllTabs({tabs.ref()})),
            Owned(t.getRemoteDeviceUuids({tabs.ref()})),
            Owned(t.getTabsByDeviceUuid({tabs.ref()}, "d")),
            Owned(kStore().internal.OffsetQueries.getOffset({offsets.ref()}, "bookmark")),
            Owned(kStore().internal.SyncManagerSettingsQueries.getSettingByKey({settings.ref()}, "k")),
            Owned(kStore().history.HistoryQueries.getAll({history.ref()})),
        };
        for (const auto& query : queries)
            EXPECT_NE(query.ref(), nullptr);
        // The text form of a query names its table and member.
        EXPECT_EQ(textOf(queries[4].ref()), "RemoteTab:getTabsByDeviceUuid");
    }
    // No read has run, so the database file has not been created.
    EXPECT_FALSE(std::filesystem::exists(file));

    Owned settings(s.get_settingQueries({first.ref()}));
    kSettings().SettingQueries.insert({settings.ref()}, "k", "p");
    // The first write creates the file.
    EXPECT_TRUE(std::filesystem::exists(file));
    auto& other =
        const_cast<store::SyncDatabase&>(static_cast<const store::SyncDatabase&>(*objectOf(second.ref())));
    // The second database is reached directly and runs getAll itself. It sees the row written
    // through the first, since both use one driver.
    const auto rows = other.settingQueries().getAll().executeAsList();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].uuid(), "k");

    // Every getter hands out the one query object of its database.
    Owned again(s.get_settingQueries({first.ref()}));
    // Separate handles from two getter calls must still compare equal and hash alike.
    EXPECT_TRUE(objectOf(again.ref())->equals(*objectOf(settings.ref())));
    EXPECT_EQ(objectOf(again.ref())->hashCode(), objectOf(settings.ref())->hashCode());
    Owned schema(kStore().SyncDatabase.Statics.get_schema({statics.ref()}));
    // The schema getter of the statics object returns a handle.
    EXPECT_NE(schema.ref(), nullptr);
}

int openDescriptors() {
    int count = 0;
    // Counts entries of /proc/self/fd, a Linux view of this process's open descriptors.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(StoreLifetimes, HandlesOutliveWhatTheyStandForSafely) {
    TemporaryDirectory directory;
    const auto& s = kStore().SyncDatabase;
    const auto& history = kStore().history.HistoryQueries;
    {
        // Warm the library's one-time state, so that the count below sees only this test's files.
        Owned database(kDb().Database.create());
        Owned db(kDb().Database.open({database.ref()}, kDatabaseName, directory.path().c_str()));
    }
    // Baseline taken after warm-up; each block below must return to it.
    const int before = openDescriptors();
    {
        Owned unopened(kDb().Database.create());
        ::kurno::testing::ScopedLogger logs;
        // Closing a database that was never opened records no event.
        kDb().Database.close({unopened.ref()});
        EXPECT_TRUE(logs.recorder().events().empty());
    }

    {  // The database closed under its queries.
        Owned database(kDb().Database.create());
        Owned db(kDb().Database.open({database.ref()}, kDatabaseName, directory.path().c_str()));
        Owned queries(s.get_historyQueries({db.ref()}));
        history.insert({queries.ref()}, "h-1", "p", 1, false);
        kDb().Database.close({database.ref()});
        ::kurno::testing::ScopedLogger logs;
        // After close, a write through the held query object fails with one logged event, and h-2
        // is never written.
        history.insert({queries.ref()}, "h-2", "p", 1, false);
        EXPECT_EQ(logs.recorder().events().size(), 1U);
        Owned again(s.get_historyQueries({db.ref()}));
        // A query object fetched after close fails as well, bringing the count to two.
        history.removeAll({again.ref()});
        EXPECT_EQ(logs.recorder().events().size(), 2U);
    }
    EXPECT_EQ(openDescriptors(), before);

    {  // The host released the driver; its database and queries are still held.
        Owned factory(kDb().DriverFactory.create(kDatabaseName, directory.path().c_str()));
        // The driver handle is taken raw rather than owned, so it can be released by hand while
        // the database and queries are still held.
        void* driver = kDb().DriverFactory.createDriver({factory.ref()}).ref;
        Owned statics(s.Statics._instance());
        Owned db(s.Statics.newInstance({statics.ref()}, {driver}));
        Owned queries(s.get_historyQueries({db.ref()}));
        history.insert({queries.ref()}, "h-3", "p", 1, false);
        // Releasing the last driver handle ends its DriverLease, which closes the driver under the
        // database that still uses it.
        api().DisposeStablePointer(driver);
        ::kurno::testing::ScopedLogger logs;
        // h-3 was written before the release; h-4 fails with one event.
        history.insert({queries.ref()}, "h-4", "p", 1, false);
        EXPECT_EQ(logs.recorder().events().size(), 1U);
    }
    EXPECT_EQ(openDescriptors(), before);

    {  // Released in any order, the handles close what they opened.
        Owned database(kDb().Database.create());
        void* db = kDb().Database.open({database.ref()}, kDatabaseName, directory.path().c_str()).ref;
        Owned queries(s.get_historyQueries({db}));
        // The database handle goes before its query object; the write below still lands, since the
        // query handle keeps the database.
        api().DisposeStablePointer(db);
        history.insert({queries.ref()}, "h-5", "p", 1, false);
    }
    EXPECT_EQ(openDescriptors(), before);
    // Only the writes that succeeded are in the file; h-2 and h-4 failed.
    EXPECT_EQ(readFromFile(directory.path(), "SELECT group_concat(uuid) FROM PendingHistoryChangeEntity"),
              "h-1,h-3,h-5");
}

TEST(DeletedBookmarks, TheRepositoryQueuesChunksAndForgetsWhatItIsTold) {
    TemporaryDirectory directory;
    Owned database(kDb().Database.create());
    Owned db(kDb().Database.open({database.ref()}, kDatabaseName, directory.path().c_str()));
    Owned queries(kStore().SyncDatabase.get_deletedBookmarkEntityQueries({db.ref()}));
    const auto& repository = kData().repository.bookmarks.DeletedBookmarksRepository;
    Owned deleted(repository.create({queries.ref()}));

    // 1201 uuids are more than one statement binds; insert still takes them all, as getAll's size
    // shows.
    Owned uuids(newTextList(numberedUuids("b-", 1201)));
    repository.insert({deleted.ref()}, {uuids.ref()});
    Owned all(repository.getAll({deleted.ref()}));
    EXPECT_EQ(kUtil().listSize({all.ref()}), 1201);
    {
        ::kurno::testing::ScopedLogger logs;
        Owned extra(kUtil().stringToObject("extra"));
        // The list that getAll returned keeps its size when the host adds to it.
        kUtil().addToList({all.ref()}, {extra.ref()});
        EXPECT_EQ(kUtil().listSize({all.ref()}), 1201);
    }

    Owned subset(newTextList(numberedUuids("b-", 600)));
    // Removes b-0 to b-599, which leaves 1201 - 600 = 601 rows. Both ends of the removed range are
    // gone (sum 0) and both ends of the rest remain (sum 2).
    repository.remove({deleted.ref()}, {subset.ref()});
    EXPECT_EQ(readFromFile(directory.path(),
                           "SELECT count(*)||'|'||sum(uuid IN ('b-0','b-599'))||'|'||"
                           "sum(uuid IN ('b-600','b-1200')) FROM DeletedBookmarkEntity"),
              "601|0|2");
    repository.removeAll({deleted.ref()});
    Owned none(repository.getAll({deleted.ref()}));
    // After removeAll, getAll returns an empty list.
    EXPECT_EQ(kUtil().listSize({none.ref()}), 0);
}

TEST(StoreRows, RowsCompareCopyAndPrintAsStoredRows) {
    const auto& internal = kStore().internal;
    // An Offset built with a null value prints "null" and returns nullptr from its getter.
    Owned offset(internal.Offset.create("bookmark", nullptr));
    EXPECT_EQ(take(internal.Offset.toString({offset.ref()})),
              "Offset [\n  entity_key: bookmark\n  offset_value: null\n]");
    EXPECT_EQ(internal.Offset.get_offset_value({offset.ref()}), nullptr);

    const auto& bookmark = kStore().bookmarks.SynchedBookmarkEntity;
    Owned synched(bookmark.create("b-1", "secret", true));
    const std::string text = take(bookmark.toString({synched.ref()}));
    // The printed row must not show the payload, while the flag is still printed.
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_NE(text.find("  isDeleted: true"), std::string::npos) << text;

    const auto& setting = kSettings().Setting;
    Owned one(setting.create("k", "p"));
    Owned two(setting.create("k", "p"));
    // Rows with equal values compare equal and hash alike. A null other, or a different payload,
    // compares unequal.
    EXPECT_TRUE(setting.equals({one.ref()}, {two.ref()}));
    EXPECT_EQ(setting.hashCode({one.ref()}), setting.hashCode({two.ref()}));
    EXPECT_FALSE(setting.equals({one.ref()}, {nullptr}));
    Owned otherPayload(setting.create("k", "q"));
    EXPECT_FALSE(setting.equals({one.ref()}, {otherPayload.ref()}));

    const auto& local = kTabs().LocalTab;
    Owned tab(local.create("t", "p", false));
    // The copy changes only the flag, so it differs from the original, which stays not deleted;
    // component3 of the copy returns true, the third value passed to copy.
    Owned copied(local.copy({tab.ref()}, "t", "p", true));
    EXPECT_FALSE(local.equals({copied.ref()}, {tab.ref()}));
    EXPECT_FALSE(local.get_isDeleted({tab.ref()}));
    EXPECT_TRUE(local.component3({copied.ref()}));

    const auto& remote = kTabs().RemoteTab;
    Owned remoteTab(remote.create("r", "p", false, 1LL << 40, "d"));
    // 1<<40 survives both the updatedAt getter and component4; component5 returns the device "d".
    EXPECT_EQ(remote.get_updatedAt({remoteTab.ref()}), 1LL << 40);
    EXPECT_EQ(remote.component4({remoteTab.ref()}), 1LL << 40);
    EXPECT_EQ(take(remote.component5({remoteTab.ref()})), "d");

    const auto& pending = kStore().history.PendingHistoryChangeEntity;
    Owned change(pending.create("h", 5, "p", false));
    Owned other(pending.create("g", 6, "q", true));
    Owned recopied(pending.copy({change.ref()}, "g", 6, "q", true));
    // A copy given all of other's values equals other, whatever the row it was copied from.
    EXPECT_TRUE(pending.equals({recopied.ref()}, {other.ref()}));
    EXPECT_EQ(pending.get_createdAtMs({recopied.ref()}), 6);
}

}  // namespace
}  // namespace com::kurno::sync::capi
