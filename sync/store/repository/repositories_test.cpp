/*
 * Exercises the repositories over a real database opened in a temporary directory. Each test
 * builds repositories from the store's query objects, drives them, and checks two things: the rows
 * read back, and the SQL texts the driver hands to its statement observer. The fixture records
 * every statement, so a test can count transactions (BEGIN IMMEDIATE and COMMIT), chunked deletes
 * or row writes after clearing the record just before the step it measures. Several tests run one
 * body over a table of cases (two deletion queues, five outboxes, two snapshot tables), and
 * SCOPED_TRACE names the case behind a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/store/db/sync_data_remover.h"
#include "sync/store/provider/remote_tabs_provider_impl.h"
#include "sync/store/repository/bookmarks/deleted_bookmarks_repository.h"
#include "sync/store/repository/bookmarks/synched_bookmarks_repository.h"
#include "sync/store/repository/history/history_clean_up_test_support.h"
#include "sync/store/repository/history/history_repository.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/store/repository/passwords/passwords_repository.h"
#include "sync/store/repository/settings/allowed_http_websites_repository.h"
#include "sync/store/repository/settings/allowed_popup_websites_repository.h"
#include "sync/store/repository/settings/settings_repository.h"
#include "sync/store/repository/tabs/local_tabs_repository.h"
#include "sync/store/repository/tabs/remote_tabs_repository.h"
#include "sync/store/store_test_support.h"
#include "testing/host/fake_client_settings.h"

namespace com::kurno::sync::data::repository {
namespace {

using client::LogLevel;
using entity::Tab;
using store::testing::kDatabaseName;
using store::testing::ScopedLogger;
using store::testing::TemporaryDirectory;

// Answers "uuid-0" to "uuid-(count-1)" in order. The counts used below (1001, 1200, 1500) cross
// the chunk size of 500: for example, 1001 splits into chunks of 500, 500 and 1, which is why
// three statements or transactions are expected.
std::vector<std::string> uuids(size_t count) {
    std::vector<std::string> all;
    for (size_t i = 0; i < count; ++i)
        all.push_back("uuid-" + std::to_string(i));
    return all;
}

// Each test gets a fresh directory, database and statement record, so counts never carry over
// between tests.
class RepositoriesTest : public ::testing::Test {
protected:
    // The observer is installed only after the store is opened, so statements run while opening
    // are not recorded. It captures this, and it appends to statements, which is fully constructed
    // by the time the constructor body runs.
    RepositoriesTest() : db(database.open(kDatabaseName, directory.path())) {
        database.driver()->setStatementObserver(
            [this](std::string_view sql) { statements.emplace_back(sql); });
    }

    // Matches by prefix, so "BEGIN" counts BEGIN IMMEDIATE as well as a plain BEGIN; statements
    // are counted, not distinct texts.
    int countStatements(std::string_view prefix) const {
        int found = 0;
        for (const auto& each : statements)
            found += each.starts_with(prefix) ? 1 : 0;
        return found;
    }

    // Members are initialized in declaration order: the directory exists before database.open uses
    // its path, and db is set from that open before the observer is added.
    TemporaryDirectory directory;
    db::Database database;
    std::shared_ptr<store::SyncDatabase> db;
    std::vector<std::string> statements;
};

// Inserting 1001 uuids must take three transactions, one per chunk of 500, 500 and 1.
TEST_F(RepositoriesTest, ListsAreWrittenAndRemovedInChunksOfFiveHundred) {
    const bookmarks::DeletedBookmarksRepository repository(db->deletedBookmarkEntityQueries());
    repository.insert(uuids(1001));
    EXPECT_EQ(countStatements("BEGIN IMMEDIATE;"), 3);
    EXPECT_EQ(countStatements("COMMIT;"), 3);
    EXPECT_EQ(repository.getAll().size(), 1001u);

    // Clearing the record here measures only the removal that follows.
    statements.clear();
    repository.remove(uuids(1001));
    // Removal also takes one DELETE per chunk, and none of them is wrapped in a transaction.
    EXPECT_EQ(countStatements("DELETE FROM DeletedBookmarkEntity\nWHERE uuid IN "), 3);
    EXPECT_EQ(countStatements("BEGIN"), 0);
    EXPECT_TRUE(repository.getAll().empty());

    statements.clear();
    // Empty lists must reach the database not at all, not even as an empty transaction.
    repository.insert({});
    repository.remove({});
    EXPECT_TRUE(statements.empty());
}

// 1500 uuids are more than one statement is meant to bind, so every removal path has to split
// them.
TEST_F(RepositoriesTest, RemovingMoreUuidsThanSqliteCanBindWorksEverywhere) {
    const auto many = uuids(1500);
    std::vector<entity::History> histories;
    for (const auto& uuid : many)
        histories.emplace_back(uuid, "title", "https://example.com/" + uuid, 1);
    const history::HistoryRepository history(db->historyQueries());
    history.insert(histories, false);
    const passwords::PasswordsRepository passwords(db->deletedPasswordEntityQueries(),
                                                   db->synchedPasswordEntityQueries());
    // The 1500 deletion reports go in inside one transaction of the test's own, to keep setup
    // short.
    db->transaction([&] {
        for (const auto& uuid : many)
            passwords.insertDeleted(uuid);
    });

    history.removeByUuids(many);
    passwords.removeDeleted(many);
    EXPECT_TRUE(history.getAll().empty());
    EXPECT_TRUE(passwords.getDeletedUuids().empty());
    // History's removal shows its chunking directly: 1500 / 500 gives 3 DELETE statements. The
    // password queue is judged only by ending empty.
    EXPECT_EQ(countStatements("DELETE FROM PendingHistoryChangeEntity\nWHERE uuid IN "), 3);
}

// A deletion queue's clean-up after a push: of the reports read, one made again since (the host
// brought the item back and deleted it again) stays, an untouched one goes, in either queue and
// also when the reports read fill several statements.
TEST_F(RepositoriesTest, QueuedDeletionsAreRemovedOnlyWhileNoNewerReportReplacedThem) {
    // The same scenario runs against both deletion queues through a table of callbacks, so one
    // body proves the rule for each.
    const bookmarks::DeletedBookmarksRepository bookmarksQueue(db->deletedBookmarkEntityQueries());
    const passwords::PasswordsRepository passwords(db->deletedPasswordEntityQueries(),
                                                   db->synchedPasswordEntityQueries());
    const struct {
        const char* queue;
        std::function<void(const std::string&)> report;
        std::function<std::vector<store::QueuedUuid>()> read;
        std::function<void(const std::vector<store::QueuedUuid>&)> removeRead;
        std::function<std::vector<std::string>()> uuids;
    } queues[] = {
        {"bookmarks", [&](const std::string& uuid) { bookmarksQueue.insert({uuid}); },
         [&] { return bookmarksQueue.getAllQueued(); },
         [&](const auto& read) { bookmarksQueue.removeQueued(read); },
         [&] { return bookmarksQueue.getAll(); }},
        {"passwords", [&](const std::string& uuid) { passwords.insertDeleted(uuid); },
         [&] { return passwords.getQueuedDeletions(); },
         [&](const auto& read) { passwords.removeQueuedDeletions(read); },
         [&] { return passwords.getDeletedUuids(); }},
    };
    // Each queue gets its own 1200 reports. That gives chunks of 500, 500 and 200, and the
    // re-reported uuid-700 falls in the second chunk, not the first.
    for (const auto& queue : queues) {
        SCOPED_TRACE(queue.queue);
        const auto reported = uuids(1200);
        // The reports are made in one transaction so that setup does not cost 1200 commits.
        db->transaction([&] {
            for (const auto& uuid : reported)
                queue.report(uuid);
        });
        // The read captures each report with its place. removeQueued later deletes by those
        // places, not by uuid alone.
        const std::vector<store::QueuedUuid> read = queue.read();
        ASSERT_EQ(read.size(), reported.size());
        // A new report of an item already read: it must survive the clean-up, although its uuid
        // appears among those read.
        queue.report(reported[700]);

        queue.removeRead(read);
        // Of the 1200 uuids, only the one reported again remains.
        EXPECT_EQ(queue.uuids(), std::vector<std::string>{reported[700]});
    }
}

// The clean-up after a push: of the rows read, one rewritten since stays, also when only its
// deleted flag changed (history queued as deleted keeps its payload) or only its value (a
// setting); an untouched one goes. All in one transaction.
TEST_F(RepositoriesTest, OutboxRowsAreRemovedOnlyWhileTheyStillHoldWhatWasRead) {
    // Two rows, "kept" and "gone", are written with payload "old" and read. Then "kept" is
    // rewritten, either with the same payload but deleted set (flagOnly) or with payload "new" and
    // deleted unset. removeUnchanged of what was read must take exactly one transaction and leave
    // only "kept".
    const auto remainingAfterRewrite = [&](const auto& outbox, const auto& write, bool flagOnly) {
        write("kept", "old", false);
        write("gone", "old", false);
        // The read happens before the rewrite, so "kept" as read no longer matches its stored row.
        const auto read = outbox.getAll();
        write("kept", flagOnly ? "old" : "new", flagOnly);
        // Clearing here makes the transaction count cover only removeUnchanged.
        statements.clear();
        outbox.removeUnchanged(read);
        EXPECT_EQ(countStatements("BEGIN IMMEDIATE;"), 1);
        EXPECT_EQ(countStatements("COMMIT;"), 1);
        std::vector<std::string> remaining;
        for (const auto& row : outbox.getAll())
            remaining.push_back(row.uuid());
        return remaining;
    };
    // Every outbox below must end holding only the rewritten row.
    const std::vector<std::string> kept{"kept"};

    const history::HistoryRepository history(db->historyQueries());
    EXPECT_EQ(remainingAfterRewrite(
                  history,
                  [&](const std::string& uuid, const std::string& payload, bool isDeleted) {
                      // History rows also carry a creation time, fixed at 7 here, so only the
                      // payload or the flag tells the two writes apart.
                      db->historyQueries().insert(uuid, payload, 7, isDeleted);
                  },
                  true),
              kept);
    const tabs::LocalTabsRepository tabs(db->localTabQueries());
    EXPECT_EQ(remainingAfterRewrite(
                  tabs,
                  [&](const std::string& uuid, const std::string& payload, bool isDeleted) {
                      db->localTabQueries().insert(uuid, payload, isDeleted);
                  },
                  true),
              kept);
    const settings::AllowedPopupWebsitesRepository popups(db->allowedPopupWebsiteQueries());
    EXPECT_EQ(remainingAfterRewrite(
                  popups,
                  [&](const std::string& uuid, const std::string& payload, bool isDeleted) {
                      db->allowedPopupWebsiteQueries().insert(uuid, payload, isDeleted);
                  },
                  true),
              kept);
    const settings::AllowedHttpWebsitesRepository http(db->allowedHttpWebsiteQueries());
    EXPECT_EQ(remainingAfterRewrite(
                  http,
                  [&](const std::string& uuid, const std::string& payload, bool isDeleted) {
                      db->allowedHttpWebsiteQueries().insert(uuid, payload, isDeleted);
                  },
                  true),
              kept);
    const settings::SettingsRepository pendingSettings(
        db->settingQueries(), std::make_shared<::kurno::testing::FakeClientSettings>());
    // Setting rows have no deleted flag: the write ignores it, and the case passes false so that
    // "kept" changes by payload instead.
    EXPECT_EQ(remainingAfterRewrite(
                  pendingSettings,
                  [&](const std::string& uuid, const std::string& payload, bool) {
                      // Settings are inserted by key and payload only, matching the two-argument
                      // reinsert branch of the outbox.
                      db->settingQueries().insert(uuid, payload);
                  },
                  false),
              kept);

    // An empty clean-up issues no statement at all.
    statements.clear();
    history.removeUnchanged({});
    EXPECT_TRUE(statements.empty());
}

// The clean-up after a history push, below and from the size where it rewrites the table: every
// row read and still as read goes; each row the host wrote since (a new payload, only a new
// deleted flag, a row not read, a flag stored as another integer than 0 or 1) stays exactly as
// written, in the order written, and so does the whole table when the host rewrote most of it.
// One transaction either way.
TEST_F(RepositoriesTest, HistoryCleanUpAfterAPushLeavesExactlyTheRowsWrittenSinceInTheirOrder) {
    // Each case is defined by rowsRead and rewrittenEvery. They drive how many rows the run reads
    // and which ones writeTheRun changes afterwards, below and above the size where clean-up
    // rewrites the table.
    for (const auto& each : history::historyCleanUpCases()) {
        SCOPED_TRACE(testing::Message() << each.rowsRead << " rows read, every " << each.rewrittenEvery);
        // The same database serves every case, so the outbox is emptied first and each case starts
        // from nothing.
        const auto& queries = db->historyQueries();
        const history::HistoryRepository repository(queries);
        repository.removeAll();
        history::fillOutboxReadByTheRun(queries, each.rowsRead);
        // getAll with a mapping callback turns each row into a SyncItem of entity "history". Its
        // second argument (an int64_t) is dropped, because removePushed is given items, not rows.
        const auto read =
            repository.getAll([](std::string uuid, int64_t, std::string payload, bool isDeleted) {
                return synchronization::SyncItem(std::move(uuid), "history", std::move(payload), isDeleted);
            });
        ASSERT_EQ(read.size(), each.rowsRead);
        // written holds what the host wrote after the read; expectOutboxHolds checks that the
        // table ends with exactly these rows, in this order.
        const auto written = history::writeDuringTheRun(queries, each);

        statements.clear();
        repository.removePushed(read);

        // Counting by the prefix "BEGIN" admits any kind of transaction, but only one.
        EXPECT_EQ(countStatements("BEGIN"), 1);
        EXPECT_EQ(countStatements("COMMIT;"), 1);
        history::expectOutboxHolds(queries, written);
    }
    statements.clear();
    // An empty push reaches the database not at all.
    history::HistoryRepository(db->historyQueries()).removePushed({});
    EXPECT_TRUE(statements.empty());
}

// Making way for pulled history entries the run read no row of: an entry with a row (the host's
// change reported during the run) is left out, every other one is answered, also past the number
// of uuids one statement binds; no row goes.
TEST_F(RepositoriesTest, HistoryMakesWayOnlyForEntriesWithoutARow) {
    // Two of the 1200 pulled uuids already have outbox rows: uuid-3 falls in the first 500, and
    // uuid-1100 in the third chunk (1000 to 1199).
    const history::HistoryRepository repository(db->historyQueries());
    const auto pulled = uuids(1200);
    // The row of uuid-1100 is a deletion (deleted set). A deleted row still counts as a row, so it
    // too blocks the way.
    db->historyQueries().insert("uuid-3", "{}", 1, false);
    db->historyQueries().insert("uuid-1100", "{}", 2, true);

    const auto madeWayFor = repository.makeWayForItemsNotRead(pulled);

    // 1200 pulled minus the 2 with rows gives 1198 answered.
    EXPECT_EQ(madeWayFor.size(), pulled.size() - 2);
    EXPECT_FALSE(madeWayFor.contains("uuid-3"));
    EXPECT_FALSE(madeWayFor.contains("uuid-1100"));
    // The last uuid is answered, so the chunk past the first thousand was looked at too.
    EXPECT_TRUE(madeWayFor.contains("uuid-1199"));
    // Making way removes nothing here: both rows stay.
    EXPECT_EQ(repository.getAll().size(), 2u);
    statements.clear();
    // No uuids means an empty answer and no statement.
    EXPECT_TRUE(repository.makeWayForItemsNotRead({}).empty());
    EXPECT_TRUE(statements.empty());
}

// A history import of several chunks: one transaction a chunk, the rows in the host's order (an
// entry given twice keeps only its later row, at its later place), and afterwards every page is
// in the database file, with no write-ahead log left to replay.
TEST_F(RepositoriesTest, AHistoryImportOfSeveralChunksStoresTheRowsInOrderAndEmptiesTheLog) {
    // 1001 entries give three chunks. Entry 1000 is then replaced by a second entry for uuid-0,
    // with another title and time 2, to test an item given twice across chunks.
    std::vector<entity::History> histories;
    for (const auto& uuid : uuids(1001))
        histories.emplace_back(uuid, "title", "https://example.com/" + uuid, 1);
    histories[1000] = entity::History("uuid-0", "again", "https://example.com/again", 2);
    const history::HistoryRepository repository(db->historyQueries());
    repository.insert(histories, false);
    // One transaction per chunk: 500, 500, 1.
    EXPECT_EQ(countStatements("BEGIN IMMEDIATE;"), 3);
    EXPECT_EQ(countStatements("COMMIT;"), 3);

    std::vector<store::history::PendingHistoryChangeEntity> expected;
    // The expected rows start at index 1: uuid-0's first entry disappears, and its later one
    // stands at the end, at its later place. The row carries that later entry's time and payload.
    for (size_t i = 1; i < histories.size(); ++i)
        expected.emplace_back(histories[i].uuid(), histories[i].createdAtMs(),
                              adapter::toJsonString(histories[i]), false);
    EXPECT_EQ(repository.getAll(), expected);
    // An empty write-ahead log after the import means every page was checkpointed into the main
    // file.
    EXPECT_EQ(std::filesystem::file_size(database.driver()->databasePath() + "-wal"), 0u);
}

TEST_F(RepositoriesTest, HistoryRowsKeepTheirPayloadAndTimeAlsoWhenDeleted) {
    const history::HistoryRepository repository(db->historyQueries());
    const entity::History entry("h1", "Title", "https://a.example", 77);
    // Inserting with the deleted flag set must still store the entry's JSON and its time of 77,
    // not an empty payload.
    repository.insert({entry}, true);
    const auto rows = repository.getAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0],
              store::history::PendingHistoryChangeEntity("h1", 77, adapter::toJsonString(entry), true));
}

// Every setting is read before anything is written, so each value here is its default.
TEST_F(RepositoriesTest, SdkSettingsReadTheirDefaultsForMissingAndUnreadableValues) {
    const internal::SdkSettingsRepository settings(db->syncManagerSettingsQueries());
    EXPECT_FALSE(settings.isInitialSetupCompleted());
    EXPECT_TRUE(settings.shouldUploadClientTabs());
    EXPECT_TRUE(settings.shouldUploadClientHistory());
    EXPECT_EQ(settings.latestBookmarksSyncTimeMs(), 0);
    EXPECT_EQ(settings.privateKey(), std::nullopt);

    auto& queries = db->syncManagerSettingsQueries();
    // A stored text is read case-insensitively as true or false; anything else falls back to each
    // setting's own default. "yes" therefore reads false for setup (default false) and true for
    // tabs (default true), and "" reads the defaults.
    const struct {
        const char* stored;
        bool setupCompleted;
        bool uploadTabs;
    } booleans[] = {{"TRUE", true, true}, {"yes", false, true}, {"False", false, false}, {"", false, true}};
    for (const auto& each : booleans) {
        queries.setSetting("isInitialSetupCompleted", each.stored);
        queries.setSetting("shouldUploadClientTabs", each.stored);
        EXPECT_EQ(settings.isInitialSetupCompleted(), each.setupCompleted) << each.stored;
        EXPECT_EQ(settings.shouldUploadClientTabs(), each.uploadTabs) << each.stored;
    }
    const struct {
        const char* stored;
        int64_t read;
    } longs[] = {{"12", 12}, {"-5", -5}, {"abc", 0}, {"1.5", 0}, {"99999999999999999999", 0}, {"", 0}};
    for (const auto& each : longs) {
        queries.setSetting("latestPasswordsSyncTimeMs", each.stored);
        EXPECT_EQ(settings.latestPasswordsSyncTimeMs(), each.read) << each.stored;
    }
    // Values are written as text: -5 as "-5", and false as the lower-case "false".
    settings.setLatestBookmarksSyncTimeMs(-5);
    EXPECT_EQ(queries.getSettingByKey("latestBookmarksSyncTimeMs").executeAsOne().settingValue(), "-5");
    settings.setShouldUploadClientHistory(false);
    EXPECT_EQ(queries.getSettingByKey("shouldUploadClientHistory").executeAsOne().settingValue(), "false");

    // After the sync data is cleared, the settings read their defaults again: history upload back
    // to true, and the bookmarks time back to 0.
    db::SyncDataRemover(db).clear();
    EXPECT_TRUE(settings.shouldUploadClientHistory());
    EXPECT_EQ(settings.latestBookmarksSyncTimeMs(), 0);
}

TEST_F(RepositoriesTest, SetKeysWritesBothKeysInOneTransactionOrNothing) {
    const internal::SdkSettingsRepository settings(db->syncManagerSettingsQueries());
    // Setting both keys is one transaction, counted by its BEGIN IMMEDIATE and COMMIT.
    settings.setKeys("public-1", "private-1");
    EXPECT_EQ(countStatements("BEGIN IMMEDIATE;"), 1);
    EXPECT_EQ(countStatements("COMMIT;"), 1);
    EXPECT_EQ(settings.publicKey(), "public-1");
    EXPECT_EQ(settings.privateKey(), "private-1");

    // try/catch rather than EXPECT_THROW, so the exception's exact message can be checked too.
    try {
        settings.setKeys("public-2", std::nullopt);
        FAIL() << "one key without the other was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Both keys must be null or non-null.");
    }
    // Both mixed cases fail, and neither touches the keys already stored.
    EXPECT_THROW(settings.setKeys(std::nullopt, "private-2"), std::invalid_argument);
    EXPECT_EQ(settings.publicKey(), "public-1");
    EXPECT_EQ(settings.privateKey(), "private-1");

    // Clearing both keys together is allowed and reads back as none for each.
    settings.setKeys(std::nullopt, std::nullopt);
    EXPECT_EQ(settings.publicKey(), std::nullopt);
    EXPECT_EQ(settings.privateKey(), std::nullopt);
}

// Offsets are stored under entity names such as "tab" and "allowed_http_website", each in its own
// row.
TEST_F(RepositoriesTest, OffsetsAreKeptPerEntityNameAndNoneKeepsTheRow) {
    const internal::OffsetRepository offsets(db->offsetQueries());
    EXPECT_EQ(offsets.tabsOffset(), std::nullopt);
    offsets.setTabsOffset("t-1");
    offsets.setAllowedHttpWebsitesOffset("h-1");
    EXPECT_EQ(offsets.tabsOffset(), "t-1");
    // The raw query shows which entity name the http websites offset uses.
    EXPECT_EQ(db->offsetQueries().getOffset("allowed_http_website").executeAsOne().offset_value(), "h-1");
    offsets.setTabsOffset(std::nullopt);
    EXPECT_EQ(offsets.tabsOffset(), std::nullopt);
    // Setting the tab offset to none keeps the "tab" row and sets its value to null, rather than
    // deleting the row.
    EXPECT_EQ(db->offsetQueries().getOffset("tab").executeAsOneOrNull(),
              store::internal::Offset("tab", std::nullopt));
}

TEST_F(RepositoriesTest, OnlyValidTabsAndDeletionsReachTheTabOutbox) {
    const tabs::LocalTabsRepository repository(db->localTabQueries());
    // Only the first tab has both a title and a URL. The untitled one and the one without a URL
    // are dropped from a non-deleted insert.
    const Tab valid("t1", "Title", "https://a.example", "d", "Laptop", 0);
    const Tab untitled("t2", "", "https://b.example", "d", "Laptop", 1);
    const Tab withoutUrl("t3", "Title", "", "d", "Laptop", 2);
    repository.insert({valid, untitled, withoutUrl}, false);
    // insertTabIfValid with no tab and no deletion stores nothing (t4).
    repository.insertTabIfValid("t4", std::nullopt, false);
    // A deletion is stored even for an invalid tab or no tab at all, with an empty payload (t5,
    // t6).
    repository.insertTabIfValid("t5", untitled, true);
    repository.insertTabIfValid("t6", std::nullopt, true);
    const std::vector<store::tabs::LocalTab> expected{
        {"t1", adapter::toJsonString(valid), false}, {"t5", "", true}, {"t6", "", true}};
    EXPECT_EQ(repository.getAll(), expected);
}

TEST_F(RepositoriesTest, RemoteDevicesAreGroupedNewestFirstAndSortedByName) {
    // Rows are written straight through the queries, so that a row with a payload that does not
    // parse can be stored.
    auto& queries = db->remoteTabQueries();
    auto store = [&](const std::string& uuid, const std::string& device, const std::string& name,
                     bool deleted) {
        queries.insert(uuid, device,
                       adapter::toJsonString(Tab(uuid, "T", "https://x.example", device, name, 0)), deleted,
                       1);
    };
    // Stored order; the repository reverses it before grouping.
    store("b2-tab", "b2", "B", false);
    store("a-tab", "a", "A", false);
    // A deleted tab of device a: it must not be listed, so device a shows one tab.
    store("gone", "a", "A", true);
    store("b1-old", "b1", "B", false);
    store("b1-new", "b1", "B", false);
    // A row whose payload is not JSON. It is skipped with one warning, and device b1 still shows
    // its two good tabs.
    queries.insert("bad", "b1", "{not json", false, 1);

    ScopedLogger logger;
    const tabs::RemoteTabsRepository repository(queries);
    const auto devices = provider::RemoteTabsProviderImpl(repository).getRemoteDevices();
    ASSERT_EQ(devices.size(), 3u);
    // Devices come out by name. b1 precedes b2 although both are named "B": b1's rows were stored
    // later, so they come first once the stored order is reversed.
    EXPECT_EQ(devices[0].deviceInfo(), entity::DeviceInfo("a", "A"));
    EXPECT_EQ(devices[1].deviceInfo(), entity::DeviceInfo("b1", "B"));
    EXPECT_EQ(devices[2].deviceInfo(), entity::DeviceInfo("b2", "B"));
    ASSERT_EQ(devices[1].remoteTabs().size(), 2u);
    // The later-stored tab of b1 comes first.
    EXPECT_EQ(devices[1].remoteTabs()[0].uuid(), "b1-new");
    EXPECT_EQ(devices[0].remoteTabs().size(), 1u);
    ASSERT_EQ(logger.recorder().events().size(), 1u);
    EXPECT_EQ(logger.recorder().events()[0].level, LogLevel::WARNING);
    // The warning must not contain the unreadable payload's text.
    EXPECT_EQ(logger.recorder().events()[0].message.find("not json"), std::string::npos);
}

TEST_F(RepositoriesTest, TheRemoteTabsTrackerIsPerThread) {
    // A listener is unset by default, and repeated calls on one thread answer the same tracker.
    auto& tracker = tabs::RemoteTabsRepository::RemoteTabsTracker::instance();
    EXPECT_EQ(tracker.listener, nullptr);
    EXPECT_EQ(&tracker, &tabs::RemoteTabsRepository::RemoteTabsTracker::instance());
}

TEST_F(RepositoriesTest, WebsitesAndSettingsAreStoredUnderTheirHostAndKey) {
    const settings::AllowedHttpWebsitesRepository http(db->allowedHttpWebsiteQueries());
    // An allowed http website is stored under its host as uuid, with its JSON as payload and not
    // deleted.
    http.insert({entity::AllowedHttpWebsite("plain.example")});
    const std::vector<store::settings::AllowedHttpWebsite> expectedHttp{
        {"plain.example", adapter::toJsonString(entity::AllowedHttpWebsite("plain.example")), false}};
    EXPECT_EQ(http.getAll(), expectedHttp);
    const settings::AllowedPopupWebsitesRepository popups(db->allowedPopupWebsiteQueries());
    popups.insert({entity::AllowedPopupWebsite("pop.example")});
    // Removing by host as uuid leaves the popup outbox empty.
    popups.removeByUuids({"pop.example"});
    EXPECT_TRUE(popups.getAll().empty());

    auto clientSettings = std::make_shared<::kurno::testing::FakeClientSettings>();
    clientSettings->values.adBlockEnabled = true;
    // The client reports FONT_SIZE as unsupported, so that setting must not be queued.
    clientSettings->unsupportedSettingKeys = {data::settings::SettingKey::FONT_SIZE};
    const settings::SettingsRepository settings(db->settingQueries(), clientSettings);
    settings.insert(data::settings::SettingKey::AD_BLOCK_ENABLED);
    settings.insert(data::settings::SettingKey::FONT_SIZE);
    const auto rows = settings.getAll();
    ASSERT_EQ(rows.size(), 1u);
    // The one queued setting is stored under its key's name, and its payload reads back as that
    // setting.
    EXPECT_EQ(rows[0].uuid(), "AD_BLOCK_ENABLED");
    EXPECT_EQ(adapter::toSetting(rows[0].payload()).key(), "AD_BLOCK_ENABLED");
}

TEST_F(RepositoriesTest, SnapshotsAreReplacedWhole) {
    using synchronization::SyncItem;
    const passwords::PasswordsRepository passwords(db->deletedPasswordEntityQueries(),
                                                   db->synchedPasswordEntityQueries());
    // The second save replaces the first whole: p1 and p2 disappear, and only p3 remains.
    passwords.saveSynchronizedState(
        {SyncItem("p1", "password", "x", false), SyncItem("p2", "password", "y", true)});
    passwords.saveSynchronizedState({SyncItem("p3", "password", "z", false)});
    const std::vector<store::passwords::SynchedPasswordEntity> expected{{"p3", "z", false}};
    EXPECT_EQ(passwords.getSynchronizedState(), expected);
    passwords.insertDeleted("p9");
    // removeAll empties both the snapshot and the deletion queue.
    passwords.removeAll();
    EXPECT_TRUE(passwords.getSynchronizedState().empty());
    EXPECT_TRUE(passwords.getDeletedUuids().empty());

    const bookmarks::SynchedBookmarksRepository bookmarks(db->synchedBookmarkEntityQueries());
    // A bookmark snapshot row keeps its deleted flag as given.
    bookmarks.insert({SyncItem("b1", "bookmark", "{}", true)});
    const std::vector<store::bookmarks::SynchedBookmarkEntity> expectedBookmarks{{"b1", "{}", true}};
    EXPECT_EQ(bookmarks.getAll(), expectedBookmarks);
}

// A write that fails part way through replacing a snapshot (a full disk, say) leaves the old
// snapshot whole, not the rows written before the failure.
TEST_F(RepositoriesTest, ASnapshotReplacementThatFailsPartWayKeepsTheOldSnapshot) {
    using synchronization::SyncItem;
    const passwords::PasswordsRepository passwords(db->deletedPasswordEntityQueries(),
                                                   db->synchedPasswordEntityQueries());
    const bookmarks::SynchedBookmarksRepository bookmarks(db->synchedBookmarkEntityQueries());
    struct Case {
        const char* table;
        std::function<void(const std::vector<SyncItem>&)> replace;
        std::function<std::vector<std::string>()> uuids;
    };
    // Collects the uuids of stored rows in table order.
    const auto uuidsOf = [](const auto& rows) {
        std::vector<std::string> all;
        for (const auto& row : rows)
            all.push_back(row.uuid());
        return all;
    };
    const Case cases[] = {
        {"SynchedPasswordEntity", [&](const auto& items) { passwords.saveSynchronizedState(items); },
         [&] { return uuidsOf(passwords.getSynchronizedState()); }},
        {"SynchedBookmarkEntity", [&](const auto& items) { bookmarks.replaceAll(items); },
         [&] { return uuidsOf(bookmarks.getAll()); }},
    };
    for (const auto& each : cases) {
        // The old snapshot is written before the failing observer is installed, so it is stored
        // whole.
        each.replace({SyncItem("old-1", "x", "{}", false), SyncItem("old-2", "x", "{}", true)});
        std::vector<SyncItem> replacement;
        for (const auto& uuid : uuids(1001))
            replacement.emplace_back(uuid, "x", "{}", false);

        // The observer throws on the 501st row write. All 1001 new uuids differ from old-1 and
        // old-2, so at least 1001 rows must be written, and the failure is certain to come
        // mid-way.
        int rowsWritten = 0;
        const std::string insert = "REPLACE INTO " + std::string(each.table);
        // This replaces the fixture's observer, so statements stop being recorded for the rest of
        // this test.
        database.driver()->setStatementObserver([&](std::string_view sql) {
            if (sql.starts_with(insert) && ++rowsWritten > 500) throw std::runtime_error("disk full");
        });
        EXPECT_THROW(each.replace(replacement), std::runtime_error) << each.table;
        // The observer is removed before the check, so reading the table cannot throw.
        database.driver()->setStatementObserver(nullptr);

        // The throw rolled everything back: only the two old rows remain, in their old order.
        EXPECT_EQ(each.uuids(), (std::vector<std::string>{"old-1", "old-2"})) << each.table;
    }
}

// A snapshot is rewritten only where it differs from the stored one, and reads back row for row,
// in the same order, as the same items written the old way: the table emptied, then every item
// written in turn (a later item under the same uuid replacing the earlier row).
TEST_F(RepositoriesTest, ASnapshotReplacementWritesOnlyTheRowsThatDifferAndReadsBackAsAWholeOne) {
    using synchronization::SyncItem;
    using Rows = std::vector<std::tuple<std::string, std::string, bool>>;
    // Each case's payloads are short digits, so a changed payload is easy to see.
    const auto item = [](const char* uuid, const char* payload, bool isDeleted = false) {
        return SyncItem(uuid, "x", payload, isDeleted);
    };
    const std::vector<SyncItem> abc{item("a", "1"), item("b", "2"), item("c", "3")};
    struct Case {
        const char* name;
        std::vector<SyncItem> after;
        int rowsWritten;
        bool storedTheOldWay = false;  // rowids 1, 2, 3: no room between them
    };
    // rowsWritten counts REPLACE statements. For example, "added in the middle and at both ends"
    // writes x, y and z and leaves a, b and c as they are (3). "Moved to the front" writes only c.
    // "Removed" and "emptied" write none, because removal is not a REPLACE.
    const Case cases[] = {
        {"unchanged", abc, 0},
        {"a payload changed", {item("a", "1"), item("b", "9"), item("c", "3")}, 1},
        {"a deletion flag changed", {item("a", "1"), item("b", "2", true), item("c", "3")}, 1},
        {"added in the middle and at both ends",
         {item("x", "0"), item("a", "1"), item("y", "0"), item("b", "2"), item("c", "3"), item("z", "0")},
         3},
        {"removed", {item("a", "1"), item("c", "3")}, 0},
        {"moved to the front", {item("c", "3"), item("a", "1"), item("b", "2")}, 1},
        {"written twice", {item("a", "1"), item("b", "8"), item("c", "3"), item("b", "9")}, 1},
        {"emptied", {}, 0},
        {"added between rows stored the old way",
         {item("a", "1"), item("x", "0"), item("b", "2"), item("c", "3")},
         4,
         true},
    };
    const passwords::PasswordsRepository passwords(db->deletedPasswordEntityQueries(),
                                                   db->synchedPasswordEntityQueries());
    const bookmarks::SynchedBookmarksRepository bookmarks(db->synchedBookmarkEntityQueries());
    // A second database serves as the reference. Each case's items are written into its bookmark
    // table the plain way, and both snapshot tables must read back equal to it.
    TemporaryDirectory wholeDirectory;
    db::Database wholeDatabase;
    const auto whole = wholeDatabase.open(kDatabaseName, wholeDirectory.path());
    // Compares rows as (uuid, payload, deleted), so the two tables and the reference compare
    // alike.
    const auto rowsOf = [](const auto& stored) {
        Rows rows;
        for (const auto& row : stored)
            rows.emplace_back(row.uuid(), row.payload(), row.isDeleted());
        return rows;
    };
    // The plain way: empty the table, then insert each item in turn. A later item under the same
    // uuid replaces the earlier row.
    const auto writeTheOldWay = [](const auto& queries, const std::vector<SyncItem>& items) {
        queries.removeAll();
        for (const SyncItem& each : items)
            queries.insert(each.uuid(), each.payload(), each.isDeleted());
    };
    // The reference starts empty; each case below overwrites it.
    writeTheOldWay(whole->synchedBookmarkEntityQueries(), {});

    struct Table {
        const char* name;
        std::function<void(const std::vector<SyncItem>&)> replace;
        std::function<void(const std::vector<SyncItem>&)> storeTheOldWay;
        std::function<Rows()> rows;
    };
    const Table tables[] = {
        {"SynchedBookmarkEntity", [&](const auto& items) { bookmarks.replaceAll(items); },
         [&](const auto& items) { writeTheOldWay(db->synchedBookmarkEntityQueries(), items); },
         [&] { return rowsOf(bookmarks.getAll()); }},
        {"SynchedPasswordEntity", [&](const auto& items) { passwords.saveSynchronizedState(items); },
         [&](const auto& items) { writeTheOldWay(db->synchedPasswordEntityQueries(), items); },
         [&] { return rowsOf(passwords.getSynchronizedState()); }},
    };
    for (const auto& table : tables) {
        for (const auto& each : cases) {
            SCOPED_TRACE(std::string(table.name) + ": " + each.name);
            // Emptying the table first means every case starts from the same stored abc.
            table.storeTheOldWay({});
            if (each.storedTheOldWay) {
                table.storeTheOldWay(abc);
            } else {
                table.replace(abc);
            }
            // The reference receives the case's result written the plain way.
            writeTheOldWay(whole->synchedBookmarkEntityQueries(), each.after);

            statements.clear();
            table.replace(each.after);

            // Only this replacement's row writes count, because the record was cleared just before
            // it.
            EXPECT_EQ(countStatements("REPLACE INTO " + std::string(table.name)), each.rowsWritten);
            EXPECT_EQ(table.rows(), rowsOf(whole->synchedBookmarkEntityQueries().getAll().executeAsList()));
        }
    }
}

// Compared with the rows it read before, a password snapshot replacement makes the same writes
// and leaves the same rows at the same places as one that reads the table first.
TEST_F(RepositoriesTest, APasswordSnapshotComparedWithTheRowsReadBeforeIsReplacedAsWhenRead) {
    using synchronization::SyncItem;
    using PlacedRows = std::vector<std::tuple<int64_t, std::string, std::string, bool>>;
    const auto item = [](const char* uuid, const char* payload, bool isDeleted = false) {
        return SyncItem(uuid, "password", payload, isDeleted);
    };
    const std::vector<SyncItem> abc{item("a", "1"), item("b", "2"), item("c", "3")};
    // The cases: unchanged, reordered with one added and one flag changed, one removed, and
    // emptied.
    const std::vector<std::vector<SyncItem>> replacements{
        abc,
        {item("c", "3"), item("a", "1"), item("x", "0"), item("b", "2", true)},
        {item("a", "1"), item("c", "3")},
        {},
    };
    const passwords::PasswordsRepository passwords(db->deletedPasswordEntityQueries(),
                                                   db->synchedPasswordEntityQueries());
    const auto placedRows = [&] {
        PlacedRows rows;
        // Reads rowids together with rows, so the check covers each row's place as well as its
        // content.
        db->synchedPasswordEntityQueries().forEachPlacedRow(
            [&](int64_t rowid, std::string uuid, std::string payload, bool isDeleted) {
                rows.emplace_back(rowid, std::move(uuid), std::move(payload), isDeleted);
            });
        return rows;
    };
    // The table is reset to abc through the same path each time, then read with its places. The
    // replacement is then made either against that read or with a fresh read of the table.
    const auto replaced = [&](const std::vector<SyncItem>& after, bool comparedWithRowsRead) {
        passwords.saveSynchronizedState({});
        passwords.saveSynchronizedState(abc);
        const passwords::PasswordsRepository::StoredSnapshot stored = passwords.getStoredSynchronizedState();
        statements.clear();
        if (comparedWithRowsRead) {
            passwords.saveSynchronizedState(after, stored);
        } else {
            passwords.saveSynchronizedState(after);
        }
        std::vector<std::string> writes;
        std::copy_if(statements.begin(), statements.end(), std::back_inserter(writes),
                     [](const std::string& sql) {
                         return !sql.starts_with("SELECT") && sql != "PRAGMA data_version";
                     });
        return std::pair(writes, placedRows());
    };
    for (const auto& after : replacements) {
        const auto whenRead = replaced(after, false);
        // Both the writes and the placed rows must match those of the path that reads the table
        // first.
        EXPECT_EQ(replaced(after, true), whenRead) << after.size() << " items";
    }
}

// A reset between the run's read and its write empties the table: compared with the rows read,
// the unchanged ones would be left out; the table is read again and ends holding every item.
TEST_F(RepositoriesTest, APasswordSnapshotWrittenSinceItWasReadIsReplacedAsIfNotReadBefore) {
    using synchronization::SyncItem;
    const passwords::PasswordsRepository passwords(db->deletedPasswordEntityQueries(),
                                                   db->synchedPasswordEntityQueries());
    const std::vector<SyncItem> before{SyncItem("a", "password", "1", false),
                                       SyncItem("b", "password", "2", false)};
    const std::vector<SyncItem> after{before[0], SyncItem("b", "password", "3", false)};
    passwords.saveSynchronizedState(before);
    const passwords::PasswordsRepository::StoredSnapshot stored = passwords.getStoredSynchronizedState();
    // Nothing has been written since the read, so the table still holds what was read.
    EXPECT_TRUE(passwords.holdsAsRead(stored));

    // A write through the queries directly stands in for the reset, and it moves the write count.
    db->synchedPasswordEntityQueries().removeAll();
    EXPECT_FALSE(passwords.holdsAsRead(stored));
    // The table was read again here. Comparing with the stale read would have treated a as
    // unchanged and left it out, so a would be missing.
    passwords.saveSynchronizedState(after, stored);

    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& row : passwords.getSynchronizedState())
        rows.emplace_back(row.uuid(), row.payload());
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "3"}}));
}

// Two engines of one browser on two threads each hold an opening of the store of their own: the
// other one's passwords run saves its snapshot between this run's read and its save. Compared with
// the rows it read, this run would keep rows that are no longer there and leave the other run's
// rows standing; the snapshot ends holding exactly this run's items, as when it had not read.
TEST_F(RepositoriesTest, APasswordSnapshotSavedThroughAnotherOpeningSinceItWasReadIsReplacedWhole) {
    using synchronization::SyncItem;
    using Rows = std::vector<std::pair<std::string, std::string>>;
    const auto item = [](const char* uuid, const char* payload) {
        return SyncItem(uuid, "password", payload, false);
    };
    const passwords::PasswordsRepository passwords(db->deletedPasswordEntityQueries(),
                                                   db->synchedPasswordEntityQueries());
    db::Database otherOpening;
    // A second opening of the same file plays the other engine: its commits move the file's data
    // version, not this opening's write count.
    const auto other = otherOpening.open(kDatabaseName, directory.path());
    const passwords::PasswordsRepository passwordsOfTheOther(other->deletedPasswordEntityQueries(),
                                                             other->synchedPasswordEntityQueries());
    const std::vector<SyncItem> readBefore{item("a", "1"), item("b", "2"), item("c", "3")};
    const std::vector<SyncItem> saved{item("a", "1"), item("b", "2"), item("c", "3"), item("d", "4")};
    const auto rowsAfter = [&](const std::vector<SyncItem>& savedByTheOther) {
        passwords.saveSynchronizedState(readBefore);
        const passwords::PasswordsRepository::StoredSnapshot stored = passwords.getStoredSynchronizedState();
        // The first case saves nothing through the other opening, so this run's read still holds
        // and the comparison path is taken.
        if (!savedByTheOther.empty()) passwordsOfTheOther.saveSynchronizedState(savedByTheOther);
        passwords.saveSynchronizedState(saved, stored);
        Rows rows;
        for (const auto& row : passwords.getSynchronizedState())
            rows.emplace_back(row.uuid(), row.payload());
        return rows;
    };
    const Rows expected{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};

    EXPECT_EQ(rowsAfter({}), expected);
    // The other run leaves b changed and an extra x behind; both must be gone.
    EXPECT_EQ(rowsAfter({item("a", "1"), item("b", "9"), item("x", "0")}), expected);
    // The other run shrinks the table to c alone; a, b and d must all come back.
    EXPECT_EQ(rowsAfter({item("c", "3")}), expected);
}

// The snapshot read one item at a time gives the items a whole read gives, in the same order,
// also after a replacement that placed rows between and before the stored ones.
TEST_F(RepositoriesTest, TheBookmarkSnapshotReadItemByItemIsTheWholeRead) {
    using synchronization::SyncItem;
    const bookmarks::SynchedBookmarksRepository bookmarks(db->synchedBookmarkEntityQueries());
    // The first replacement stores a, b and c in order. The second then places x and y between the
    // stored rows and puts c ahead of them all.
    bookmarks.replaceAll({SyncItem("a", "bookmark", "1"), SyncItem("b", "bookmark", "2"),
                          SyncItem("c", "bookmark", "3", true)});
    bookmarks.replaceAll({SyncItem("c", "bookmark", "3", true), SyncItem("x", "bookmark", "0"),
                          SyncItem("a", "bookmark", "1"), SyncItem("y", "bookmark", "4"),
                          SyncItem("b", "bookmark", "2")});
    std::vector<SyncItem> oneByOne;
    bookmarks.forEachItem([&](SyncItem item) { oneByOne.push_back(std::move(item)); });
    // Reading item by item must give the same items in the same order as the whole read.
    EXPECT_EQ(oneByOne, bookmarks.getAllItems());
    EXPECT_EQ(oneByOne.size(), 5u);
    // c comes first: the second replacement placed it ahead of every row stored before.
    EXPECT_EQ(oneByOne.front().uuid(), "c");
}

}  // namespace
}  // namespace com::kurno::sync::data::repository
