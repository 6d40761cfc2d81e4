/*
 * Exercises the five scope data managers against the fixture's database. Each manager is built
 * over fresh repositories, then its clearData or performInitialSetup runs and the test inspects
 * what changed. The checks read table row counts, the SQL statements the fixture records, the log
 * recorder's messages, and the host provider's call counts and requested limits. Where only the
 * call under test matters, the recorded statements are cleared first. Failures are forced by
 * dropping a table through a raw connection or by making a host setting getter throw, which shows
 * how far a manager gets before the exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/store/repository/tabs/remote_tabs_repository.h"
#include "sync/synchronization/bookmarks/bookmarks_data_manager.h"
#include "sync/synchronization/history/history_data_manager.h"
#include "sync/synchronization/outbox_test_support.h"
#include "sync/synchronization/passwords/passwords_data_manager.h"
#include "sync/synchronization/settings/settings_data_manager.h"
#include "sync/synchronization/tabs/tabs_data_manager.h"

namespace com::kurno::sync::synchronization::impl::data {
namespace {

namespace repository = sync::data::repository;
using client::LogLevel;
using setup::EntityDataManager;
using sync::data::entity::AllowedHttpWebsite;
using sync::data::entity::AllowedPopupWebsite;
using sync::data::entity::History;
using sync::data::entity::Tab;
using sync::data::settings::SettingKey;
using sync::data::synchronization::SyncScope;
using testing::textOfUtf16Length;

// Offset keys of all seven entities. fillEverything stores each as "o-" plus its key, e.g.
// "o-tab", and the clear test expects that value back unless the scope forgets it.
const char* const kEntityKeys[] = {
    "bookmark", "password", "history", "setting", "tab", "allowed_popup_website", "allowed_http_website"};

class DataManagersTest : public testing::OutboxTest {
public:
    // The managers as the engine builds them, each over new repositories.
    std::shared_ptr<EntityDataManager> bookmarks() {
        // Bookmarks get their deleted and synched tables as two separate repositories, while
        // passwords below get one repository over both tables.
        return std::make_shared<BookmarksDataManager>(
            std::make_shared<repository::bookmarks::DeletedBookmarksRepository>(
                db->deletedBookmarkEntityQueries()),
            offsets(), sdkSettings(),
            std::make_shared<repository::bookmarks::SynchedBookmarksRepository>(
                db->synchedBookmarkEntityQueries()));
    }
    std::shared_ptr<EntityDataManager> history() {
        // History also takes the host settings, which its import reads for the
        // clear-history-on-exit check.
        return std::make_shared<HistoryDataManager>(
            provider, settings,
            std::make_shared<repository::history::HistoryRepository>(db->historyQueries()), offsets());
    }
    std::shared_ptr<EntityDataManager> passwords() {
        return std::make_shared<PasswordsDataManager>(
            offsets(),
            std::make_shared<repository::passwords::PasswordsRepository>(db->deletedPasswordEntityQueries(),
                                                                         db->synchedPasswordEntityQueries()),
            sdkSettings());
    }
    std::shared_ptr<EntityDataManager> settingsScope() {
        // SettingsRepository is given the host settings too; the settings tests show that a key
        // listed in unsupportedSettingKeys, or whose getter fails, yields no Setting row.
        return std::make_shared<SettingsDataManager>(
            provider,
            std::make_shared<repository::settings::AllowedHttpWebsitesRepository>(
                db->allowedHttpWebsiteQueries()),
            std::make_shared<repository::settings::AllowedPopupWebsitesRepository>(
                db->allowedPopupWebsiteQueries()),
            offsets(),
            std::make_shared<repository::settings::SettingsRepository>(db->settingQueries(), settings),
            sdkSettings());
    }
    std::shared_ptr<EntityDataManager> tabs() {
        // Tabs is given the whole database rather than repositories; the clear test expects it to
        // empty both LocalTab and RemoteTab.
        return std::make_shared<TabsDataManager>(provider, settings, db);
    }

    // Each call makes a new repository over the same queries, so a manager and a later check read
    // the same rows.
    std::shared_ptr<repository::internal::OffsetRepository> offsets() {
        return std::make_shared<repository::internal::OffsetRepository>(db->offsetQueries());
    }
    std::shared_ptr<repository::internal::SdkSettingsRepository> sdkSettings() {
        return std::make_shared<repository::internal::SdkSettingsRepository>(
            db->syncManagerSettingsQueries());
    }

    // The number of rows of every table that holds a scope's state.
    std::map<std::string, size_t> rowCounts() {
        // RemoteTab is counted with a count query rather than by listing its rows; the cast brings
        // that result to size_t like the other entries.
        return {
            {"AllowedHttpWebsite", db->allowedHttpWebsiteQueries().getAll().executeAsList().size()},
            {"AllowedPopupWebsite", db->allowedPopupWebsiteQueries().getAll().executeAsList().size()},
            {"DeletedBookmarkEntity", db->deletedBookmarkEntityQueries().getAll().executeAsList().size()},
            {"DeletedPasswordEntity", db->deletedPasswordEntityQueries().getAll().executeAsList().size()},
            {"LocalTab", db->localTabQueries().getAll().executeAsList().size()},
            {"PendingHistoryChangeEntity", db->historyQueries().getAll().executeAsList().size()},
            {"RemoteTab", static_cast<size_t>(db->remoteTabQueries().count().executeAsOne())},
            {"Setting", db->settingQueries().getAll().executeAsList().size()},
            {"SynchedBookmarkEntity", db->synchedBookmarkEntityQueries().getAll().executeAsList().size()},
            {"SynchedPasswordEntity", db->synchedPasswordEntityQueries().getAll().executeAsList().size()},
        };
    }

    // One row in every table, an offset for every entity and every library setting set.
    void fillEverything() {
        // Keys are short and most payloads are "{}": the clear checks only count rows, so the
        // content does not matter.
        db->allowedHttpWebsiteQueries().insert("s", "{}", false);
        db->allowedPopupWebsiteQueries().insert("p", "{}", false);
        db->deletedBookmarkEntityQueries().insert("b");
        db->deletedPasswordEntityQueries().insert("pw");
        db->localTabQueries().insert("t", "{}", false);
        db->historyQueries().insert("h", "{}", 1, false);
        // The remote tab carries a real Tab payload for device "other", which lets
        // getRemoteDevices find exactly one device in the tabs test.
        db->remoteTabQueries().insert(
            "r", "other",
            sync::data::adapter::toJsonString(Tab("r", "T", "https://r.example", "other", "Phone", 0)), false,
            1);
        db->settingQueries().insert("AD_BLOCK_ENABLED", "{}");
        db->synchedBookmarkEntityQueries().insert("b", "{}", false);
        db->synchedPasswordEntityQueries().insert("pw", "{}", false);
        // Every offset is set, so a clear that forgets the wrong one, or too many, shows as NULL
        // where "o-<key>" was expected.
        for (const char* key : kEntityKeys)
            db->offsetQueries().insertOffset(key, std::string("o-") + key);
        // Each library setting gets a non-default value. With 5 for all four times, the clear test
        // can tell a zeroed time ("0") from a kept one ("5").
        const auto sdk = sdkSettings();
        sdk->setIsInitialSetupCompleted(true);
        sdk->setShouldUploadClientTabs(false);
        sdk->setShouldUploadClientHistory(false);
        sdk->setLatestBookmarksSyncTimeMs(5);
        sdk->setLatestBookmarksAppliedTimeMs(5);
        sdk->setLatestPasswordsSyncTimeMs(5);
        sdk->setLatestPasswordsAppliedTimeMs(5);
        sdk->setKeys("public", "private");
    }
};

TEST_F(DataManagersTest, ClearDataForgetsExactlyItsOwnScopesStateInOrder) {
    const struct {
        SyncScope scope;
        std::function<std::shared_ptr<EntityDataManager>(DataManagersTest&)> make;
        std::vector<std::string> clearedTables;  // in the order they are emptied
        // Offset keys this clear sets to NULL; every other key must still hold "o-<key>".
        std::set<std::string> forgottenOffsets;
        // Library time settings this clear writes as "0"; the other times must still read "5".
        std::set<std::string> zeroedTimes;
    } cases[] = {
        {SyncScope::BOOKMARKS,
         &DataManagersTest::bookmarks,
         {"DeletedBookmarkEntity", "SynchedBookmarkEntity"},
         {"bookmark"},
         // What the host applied stays known across a reset, here and for passwords.
         {"latestBookmarksSyncTimeMs"}},
        {SyncScope::HISTORY, &DataManagersTest::history, {"PendingHistoryChangeEntity"}, {"history"}, {}},
        {SyncScope::PASSWORDS,
         &DataManagersTest::passwords,
         {"DeletedPasswordEntity", "SynchedPasswordEntity"},
         {"password"},
         {"latestPasswordsSyncTimeMs"}},
        {SyncScope::SETTINGS,
         &DataManagersTest::settingsScope,
         {"AllowedHttpWebsite", "AllowedPopupWebsite", "Setting"},
         {"setting", "allowed_popup_website", "allowed_http_website"},
         {}},
        {SyncScope::TABS, &DataManagersTest::tabs, {"LocalTab", "RemoteTab"}, {"tab"}, {}},
    };
    for (const auto& each : cases) {
        // The scope's name labels every failure message, because all cases run inside one test.
        const std::string scope(util::enumName(each.scope));
        fillEverything();
        // The factory is called on the fixture itself, since each entry is a pointer to one of its
        // member functions.
        const auto manager = each.make(*this);
        // Catches a case whose factory builds another scope's manager, which would otherwise make
        // the table expectations fail confusingly.
        EXPECT_EQ(manager->scope(), each.scope);
        // Discards what fillEverything and construction recorded, so that only clearData's
        // statements are examined below.
        clearStatements();
        manager->clearData();

        std::vector<std::string> deletions;
        for (const auto& statement : statements) {
            // Keeps what follows the 12-character "DELETE FROM " prefix, e.g. "DELETE FROM
            // LocalTab" gives "LocalTab". Comparing whole vectors checks the order and the count
            // of deletions, and a statement with anything after the table name would not match.
            if (statement.starts_with("DELETE FROM ")) deletions.push_back(statement.substr(12));
        }
        EXPECT_EQ(deletions, each.clearedTables) << scope;
        // Each forgotten offset costs exactly one REPLACE INTO offset statement, e.g. three for
        // settings and one for tabs.
        EXPECT_EQ(countStatements("REPLACE INTO offset"), static_cast<int>(each.forgottenOffsets.size()))
            << scope;
        // Each table keeps its one row unless this case clears it, so a clear that touches another
        // scope's table shows up here as 0.
        for (const auto& [table, rows] : rowCounts()) {
            const bool cleared = std::find(each.clearedTables.begin(), each.clearedTables.end(), table) !=
                                 each.clearedTables.end();
            EXPECT_EQ(rows, cleared ? 0u : 1u) << scope << " " << table;
        }
        for (const char* key : kEntityKeys) {
            // A forgotten offset keeps its row, holding NULL.
            const auto row = db->offsetQueries().getOffset(key).executeAsOneOrNull();
            // ASSERT ends the test here, because the dereference below needs the row.
            ASSERT_TRUE(row.has_value()) << scope << " " << key;
            const std::optional<std::string> expected =
                each.forgottenOffsets.contains(key) ? std::nullopt
                                                    : std::optional<std::string>(std::string("o-") + key);
            EXPECT_EQ(row->offset_value(), expected) << scope << " " << key;
        }
        // The four time settings are read back by name through storedSetting and compared as
        // strings.
        for (const char* time : {"latestBookmarksSyncTimeMs", "latestBookmarksAppliedTimeMs",
                                 "latestPasswordsSyncTimeMs", "latestPasswordsAppliedTimeMs"})
            EXPECT_EQ(storedSetting(time), each.zeroedTimes.contains(time) ? "0" : "5")
                << scope << " " << time;
        // A fresh repository reads back what fillEverything set: no scope's clear may touch the
        // setup flag, the upload flags or the keys.
        const auto sdk = sdkSettings();
        EXPECT_TRUE(sdk->isInitialSetupCompleted()) << scope;
        EXPECT_FALSE(sdk->shouldUploadClientTabs()) << scope;
        EXPECT_FALSE(sdk->shouldUploadClientHistory()) << scope;
        EXPECT_EQ(sdk->publicKey(), "public") << scope;
        EXPECT_EQ(sdk->privateKey(), "private") << scope;
    }
}

// Only the on-exit settings are read leniently; any other failure reaches the caller, and what
// the steps before it did stays done.
TEST_F(DataManagersTest, AFailingStepStopsClearingAndKeepsWhatEarlierStepsDid) {
    fillEverything();
    // Settings clear empties the http sites first, then the popup sites; dropping the popup table
    // makes that second step throw.
    store::testing::rawConnection(directory.path())->execute("DROP TABLE AllowedPopupWebsite");
    EXPECT_THROW(settingsScope()->clearData(), std::exception);
    // The http table was emptied before the failure and stays empty. The Setting row and the
    // settings offset are untouched, because their steps come after the failed one.
    EXPECT_TRUE(db->allowedHttpWebsiteQueries().getAll().executeAsList().empty());
    EXPECT_EQ(db->settingQueries().getAll().executeAsList().size(), 1u);
    EXPECT_EQ(offsets()->settingsOffset(), "o-setting");
}

TEST_F(DataManagersTest, AFailingImportKeepsWhatEarlierStepsWrote) {
    // The import runs settings, then popup sites, then http sites; dropping the http table fails
    // only the last step.
    provider->allowedPopupWebsites = {AllowedPopupWebsite("pop.example")};
    provider->allowedHttpWebsites = {AllowedHttpWebsite("plain.example")};
    store::testing::rawConnection(directory.path())->execute("DROP TABLE AllowedHttpWebsite");
    EXPECT_THROW(settingsScope()->performInitialSetup(), std::exception);
    // One row per setting key: 30, the 28 written in the later settings test plus the two keys it
    // leaves out.
    EXPECT_EQ(db->settingQueries().getAll().executeAsList().size(), 30u);
    EXPECT_EQ(db->allowedPopupWebsiteQueries().getAll().executeAsList().size(), 1u);
}

TEST_F(DataManagersTest, AfterClearingTabsNoRemoteDeviceIsLeft) {
    fillEverything();
    // Devices are derived from RemoteTab rows, and the single filled row belongs to "other".
    const repository::tabs::RemoteTabsRepository remoteTabs(db->remoteTabQueries());
    ASSERT_EQ(remoteTabs.getRemoteDevices().size(), 1u);
    tabs()->clearData();
    EXPECT_TRUE(remoteTabs.getRemoteDevices().empty());
}

TEST_F(DataManagersTest, BookmarksAndPasswordsImportNothing) {
    // The host holds a bookmark, so an import that read the host would show up as a provider call
    // or a statement.
    provider->bookmarks = {sync::data::entity::Bookmark("b", "Title", "https://a.example", std::nullopt, 0, 0,
                                                        false, "menu________", 0)};
    for (const auto& manager : {bookmarks(), passwords()})
        manager->performInitialSetup();
    // Neither import touches the database, asks the host, or logs anything.
    EXPECT_TRUE(statements.empty());
    EXPECT_EQ(provider->bookmarksCalls(), 0);
    EXPECT_EQ(provider->passwordsCalls(), 0);
    EXPECT_TRUE(logger.recorder().events().empty());
}

// History and tabs import alike: unless the host drops them on exit, what fits is queued.
TEST_F(DataManagersTest, HistoryAndTabsAreImportedUnlessTheHostDropsThemOnExit) {
    // Its timestamp 11 reappears as the stored row's second field below.
    const History shortEntry("h1", "Title", "https://a.example", 11);
    provider->history = {shortEntry};
    const Tab openTab("t1", "Title", "https://a.example", "d", "Laptop", 0);
    provider->tabs = {openTab};
    const std::string historyPayload = sync::data::adapter::toJsonString(shortEntry);
    const std::string tabPayload = sync::data::adapter::toJsonString(openTab);
    const struct {
        const char* kind;
        std::function<std::shared_ptr<EntityDataManager>(DataManagersTest&)> make;
        const char* onExitSetting;
        std::function<void()> switchOnExitSettingOn;
        const char* logLine;
        std::function<std::vector<int32_t>()> limitsAsked;
        std::function<size_t()> rows;
    } kinds[] = {
        {"history", &DataManagersTest::history, "clearHistoryOnExitEnabled",
         [&] { settings->values.clearHistoryOnExitEnabled = true; }, "Inserting history...",
         [&] { return provider->historyLimits(); },
         [&] { return db->historyQueries().getAll().executeAsList().size(); }},
        {"tabs", &DataManagersTest::tabs, "closeNormalTabsOnExitEnabled",
         [&] { settings->values.closeNormalTabsOnExitEnabled = true; }, "Inserting tabs...",
         [&] { return provider->tabsLimits(); },
         [&] { return db->localTabQueries().getAll().executeAsList().size(); }},
    };
    for (const auto& kind : kinds) {
        // The same manager runs both imports, so the second run shows that the on-exit setting is
        // read again on each import.
        const auto manager = kind.make(*this);
        // On: only the log line, the host is not even asked.
        logger.recorder().clear();
        kind.switchOnExitSettingOn();
        manager->performInitialSetup();
        EXPECT_EQ(logger.recorder().messages(), std::vector<std::string>{kind.logLine}) << kind.kind;
        EXPECT_TRUE(logger.recorder().saw(LogLevel::INFO, kind.logLine)) << kind.kind;
        // No limit was recorded, meaning the host's getter was never called.
        EXPECT_TRUE(kind.limitsAsked().empty()) << kind.kind;
        EXPECT_EQ(kind.rows(), 0u) << kind.kind;

        // A setting the host cannot read counts as off.
        settings->failGetter(kind.onExitSetting);
        manager->performInitialSetup();
        EXPECT_EQ(kind.rows(), 1u) << kind.kind;
    }
    // Each host was asked once, only by the second run, with its manager's limit: 10000 history
    // entries, 100 tabs.
    EXPECT_EQ(provider->historyLimits(), std::vector<int32_t>{10000});
    EXPECT_EQ(provider->tabsLimits(), std::vector<int32_t>{100});
    // The queued payload is the adapter's JSON of the host's entry, and the rows are compared
    // field by field.
    EXPECT_EQ(db->historyQueries().getAll().executeAsList(),
              (std::vector<store::history::PendingHistoryChangeEntity>{{"h1", 11, historyPayload, false}}));
    EXPECT_EQ(db->localTabQueries().getAll().executeAsList(),
              (std::vector<store::tabs::LocalTab>{{"t1", tabPayload, false}}));
}

TEST_F(DataManagersTest, ImportsKeepTextsOf8192Utf16CodeUnitsInTheHostsOrderAndDropLongerOnes) {
    // 8192 UTF-16 code units is the longest text kept; one unit more drops the item.
    const std::string fits = textOfUtf16Length(8192);
    const std::string tooLong = textOfUtf16Length(8193);
    // A long url or title drops an entry. h0 comes last in the host's list and must stay last,
    // which shows that kept rows follow the host's order, not uuid order.
    provider->history = {History("h1", "T", tooLong, 1), History("h2", "T", fits, 2),
                         History("h3", fits, "u", 3), History("h4", tooLong, "u", 4),
                         History("h0", "T", "u", 5)};
    // t5 is dropped for its empty title, and t1 and t4 for their long texts.
    provider->tabs = {Tab("t1", tooLong, "u", "d", "D", 0), Tab("t2", fits, "u", "d", "D", 1),
                      Tab("t3", "T", fits, "d", "D", 2), Tab("t4", "T", tooLong, "d", "D", 3),
                      Tab("t5", "", "u", "d", "D", 4)};
    // The long popup site comes first, so a site list that was cut off at the first long text,
    // rather than filtered, would keep nothing.
    provider->allowedPopupWebsites = {AllowedPopupWebsite(tooLong), AllowedPopupWebsite(fits),
                                      AllowedPopupWebsite("pop.example")};
    provider->allowedHttpWebsites = {AllowedHttpWebsite(fits), AllowedHttpWebsite(tooLong)};
    // With every setting key unsupported, the settings import writes no Setting rows and only the
    // two site lists remain to be checked.
    settings->unsupportedSettingKeys = sync::data::settings::settingKeyValues();
    history()->performInitialSetup();
    tabs()->performInitialSetup();
    settingsScope()->performInitialSetup();

    std::vector<std::string> historyUuids;
    for (const auto& row : db->historyQueries().getAll().executeAsList())
        historyUuids.push_back(row.uuid());
    EXPECT_EQ(historyUuids, (std::vector<std::string>{"h2", "h3", "h0"}));
    std::vector<std::string> tabUuids;
    for (const auto& row : db->localTabQueries().getAll().executeAsList())
        tabUuids.push_back(row.uuid());
    EXPECT_EQ(tabUuids, (std::vector<std::string>{"t2", "t3"}));  // t5 has no title
    const std::vector<store::settings::AllowedPopupWebsite> popups{
        {fits, sync::data::adapter::toJsonString(AllowedPopupWebsite(fits)), false},
        {"pop.example", sync::data::adapter::toJsonString(AllowedPopupWebsite("pop.example")), false}};
    EXPECT_EQ(db->allowedPopupWebsiteQueries().getAll().executeAsList(), popups);
    const std::vector<store::settings::AllowedHttpWebsite> sites{
        {fits, sync::data::adapter::toJsonString(AllowedHttpWebsite(fits)), false}};
    EXPECT_EQ(db->allowedHttpWebsiteQueries().getAll().executeAsList(), sites);
    // No log message names an imported site, so host values do not reach the log.
    EXPECT_FALSE(logger.recorder().anyMessageContains("pop.example"));
}

TEST_F(DataManagersTest, SettingsImportWritesEverySupportedKeyOnItsOwnThenBothSiteLists) {
    // FONT_SIZE has a value but is unsupported, and the adBlockEnabled getter throws: both keys
    // must be missing while every other key is written.
    settings->values.fontSize = sync::data::settings::FontSize::LARGE;
    settings->unsupportedSettingKeys = {SettingKey::FONT_SIZE};
    settings->failGetter("adBlockEnabled");
    provider->allowedPopupWebsites = {AllowedPopupWebsite("pop.example")};
    settingsScope()->performInitialSetup();

    EXPECT_EQ(logger.recorder().messages(),
              (std::vector<std::string>{"Inserting settings...", "Inserting allowed popup websites...",
                                        "Inserting allowed http websites..."}));
    std::vector<std::string> expectedKeys;
    for (const auto key : sync::data::settings::settingKeyValues()) {
        if (key != SettingKey::FONT_SIZE && key != SettingKey::AD_BLOCK_ENABLED)
            expectedKeys.emplace_back(util::enumName(key));
    }
    std::vector<std::string> storedKeys;
    for (const auto& row : db->settingQueries().getAll().executeAsList()) {
        storedKeys.push_back(row.uuid());
        // Each row's uuid is its key's name, and its payload decodes to a setting of that same
        // key.
        EXPECT_EQ(sync::data::adapter::toSetting(row.payload()).key(), row.uuid());
    }
    // Stored keys follow the order of settingKeyValues.
    EXPECT_EQ(storedKeys, expectedKeys);
    // Settings one transaction each, the statement and the outbox's count; the one site in one
    // transaction.
    EXPECT_EQ(countStatements("REPLACE INTO Setting"), 28);
    // The http list is empty here and opens no transaction of its own.
    EXPECT_EQ(countStatements("BEGIN"), 29);
    EXPECT_EQ(db->allowedPopupWebsiteQueries().getAll().executeAsList().size(), 1u);
}

TEST_F(DataManagersTest, AHostWithoutSettingsOrSitesGivesNoStatementAtAll) {
    settings->unsupportedSettingKeys = sync::data::settings::settingKeyValues();
    settingsScope()->performInitialSetup();
    // Nothing reaches the database, yet the host is still asked for both site lists, and each of
    // the three import steps still logs its line.
    EXPECT_TRUE(statements.empty());
    EXPECT_EQ(provider->allowedWebsitesCalls(), 2);
    EXPECT_EQ(logger.recorder().messages().size(), 3u);
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl::data
