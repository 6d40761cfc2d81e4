/*
 * Tests SyncActionsReceiverImpl against the database of OutboxTest by reading the outbox tables
 * after each report. They cover the text limit at exactly the boundary for every kind, including
 * deletions, the payload and flag of history and site rows, which tab reports leave a row, the two
 * upload flags, and the bookmark and password deletion queues. They also cover settings rows, the
 * on-exit settings and their effects through InternalSettingsProcessor, exceptions from the host's
 * settings, and eight threads making first use of the repositories at once.
 */
#include "sync/synchronization/sync_actions_receiver_impl.h"

#include <gtest/gtest.h>

#include <barrier>
#include <functional>
#include <thread>

#include "sync/client/settings/setting_snapshot.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/synchronization/outbox_test_support.h"

namespace com::kurno::sync::synchronization {
namespace {

using data::entity::AllowedHttpWebsite;
using data::entity::AllowedPopupWebsite;
using data::entity::History;
using data::entity::Tab;
using data::settings::SettingKey;
using data::synchronization::ActionType;
using data::synchronization::AllowedHttpWebsiteSyncAction;
using data::synchronization::AllowedPopupWebsiteSyncAction;
using data::synchronization::HistorySyncAction;
using data::synchronization::TabSyncAction;
using store::history::PendingHistoryChangeEntity;
using store::tabs::LocalTab;
using testing::textOfUtf16Length;

// kFits is exactly at the limit and kTooLong one unit past it, so each case below checks both
// sides of the boundary.
const std::string kFits = textOfUtf16Length(8192);
const std::string kTooLong = textOfUtf16Length(8193);

// Defaults that fit any limit, so each case varies just one text.
History entry(const std::string& uuid, const std::string& title = "Title",
              const std::string& url = "https://a.example") {
    return History(uuid, title, url, 77);
}

Tab tab(const std::string& uuid, const std::string& title = "Title",
        const std::string& url = "https://a.example") {
    return Tab(uuid, title, url, "device", "Laptop", 0);
}

class SyncActionsReceiverImplTest : public testing::OutboxTest {
protected:
    // The processor shares the fixture's provider, settings and database, so the on-exit test sees
    // its writes in the same tables the receiver uses.
    SyncActionsReceiverImplTest()
        : receiver(db, settings, std::make_shared<impl::InternalSettingsProcessor>(provider, settings, db)) {}

    std::vector<PendingHistoryChangeEntity> historyRows() {
        return db->historyQueries().getAll().executeAsList();
    }
    std::vector<LocalTab> tabRows() { return db->localTabQueries().getAll().executeAsList(); }

    SyncActionsReceiverImpl receiver;
};

TEST_F(SyncActionsReceiverImplTest, TextsAreRecordedUpTo8192Utf16CodeUnitsAndLongerOnesSilently) {
    struct Case {
        const char* what;
        std::function<void(SyncActionsReceiverImpl&, const std::string& text)> report;
        std::function<size_t()> rows;
    };
    const auto countHistory = [this] { return db->historyQueries().getAll().executeAsList().size(); };
    const auto countTabs = [this] { return db->localTabQueries().getAll().executeAsList().size(); };
    const auto countPopups = [this] {
        return db->allowedPopupWebsiteQueries().getAll().executeAsList().size();
    };
    const auto countHttp = [this] { return db->allowedHttpWebsiteQueries().getAll().executeAsList().size(); };
    // Deletions are included because the limit applies to the item even when a DELETE would store
    // an empty payload.
    const Case cases[] = {
        {"history title",
         [](auto& r, auto& text) {
             r.onHistoryAction({ActionType::REPLACE, "h", entry("h", text)});
         },
         countHistory},
        {"history url",
         [](auto& r, auto& text) {
             r.onHistoryAction({ActionType::REPLACE, "h", entry("h", "T", text)});
         },
         countHistory},
        {"history deletion's title",
         [](auto& r, auto& text) {
             r.onHistoryAction({ActionType::DELETE, "h", entry("h", text)});
         },
         countHistory},
        {"tab title",
         [](auto& r, auto& text) {
             r.onTabAction({ActionType::REPLACE, "t", tab("t", text)});
         },
         countTabs},
        {"tab url",
         [](auto& r, auto& text) {
             r.onTabAction({ActionType::REPLACE, "t", tab("t", "T", text)});
         },
         countTabs},
        {"tab deletion's url",
         [](auto& r, auto& text) {
             r.onTabAction({ActionType::DELETE, "t", tab("t", "T", text)});
         },
         countTabs},
        {"pop-up site",
         [](auto& r, auto& text) {
             r.onAllowedPopupWebsiteAction({ActionType::REPLACE, "p", AllowedPopupWebsite(text)});
         },
         countPopups},
        {"pop-up site deletion",
         [](auto& r, auto& text) {
             r.onAllowedPopupWebsiteAction({ActionType::DELETE, "p", AllowedPopupWebsite(text)});
         },
         countPopups},
        {"HTTP site",
         [](auto& r, auto& text) {
             r.onAllowedHttpWebsiteAction({ActionType::REPLACE, "s", AllowedHttpWebsite(text)});
         },
         countHttp},
        {"HTTP site deletion",
         [](auto& r, auto& text) {
             r.onAllowedHttpWebsiteAction({ActionType::DELETE, "s", AllowedHttpWebsite(text)});
         },
         countHttp},
    };
    // Every outbox is emptied before each case, so the counts start at zero whatever an earlier
    // case wrote.
    for (const auto& each : cases) {
        db->historyQueries().removeAll();
        db->localTabQueries().removeAll();
        db->allowedPopupWebsiteQueries().removeAll();
        db->allowedHttpWebsiteQueries().removeAll();
        // The too-long report comes first, so the count of 1 afterwards shows the rejected report
        // left no row behind.
        each.report(receiver, kTooLong);
        EXPECT_EQ(each.rows(), 0u) << each.what << " of 8193";
        each.report(receiver, kFits);
        EXPECT_EQ(each.rows(), 1u) << each.what << " of 8192";
    }
    // Dropping is silent: nothing reaches the recording logger.
    EXPECT_TRUE(logger.recorder().events().empty());
}

TEST_F(SyncActionsReceiverImplTest, HistoryRowsCarryThePayloadOfChangesOnlyAndNoTime) {
    const History withTime = entry("h", "Title", "https://a.example");
    const std::string payload = data::adapter::toJsonString(withTime);
    // Across the five cases, the item's JSON is stored only for a non-deletion that carries an
    // item; a deletion has an empty payload even with an item, and the time column is 0 in every
    // row.
    const struct {
        ActionType type;
        bool withItem;
        PendingHistoryChangeEntity row;
    } cases[] = {
        {ActionType::DELETE, false, {"h", 0, "", true}},
        {ActionType::DELETE, true, {"h", 0, "", true}},
        {ActionType::REPLACE, false, {"h", 0, "", false}},
        {ActionType::REPLACE, true, {"h", 0, payload, false}},
        {ActionType::CHANGE_UUID, true, {"h", 0, payload, false}},
    };
    // The table is not cleared between cases, yet each time it holds exactly one row, so a report
    // under an existing uuid replaces that uuid's row.
    for (const auto& each : cases) {
        receiver.onHistoryAction(
            {each.type, "h", each.withItem ? std::optional<History>(withTime) : std::nullopt});
        EXPECT_EQ(historyRows(), std::vector<PendingHistoryChangeEntity>{each.row})
            << util::enumName(each.type) << (each.withItem ? " with" : " without") << " an item";
    }
}

TEST_F(SyncActionsReceiverImplTest, TabRowsAreWrittenForDeletionsAndForChangesWithTitleAndUrl) {
    receiver.onTabAction({ActionType::REPLACE, "t1", tab("t1")});
    receiver.onTabAction({ActionType::CHANGE_UUID, "t2", tab("t2")});
    // t3 has an empty title and t4 no item, so neither leaves a row, while the deletion t5 is kept
    // without an item.
    receiver.onTabAction({ActionType::REPLACE, "t3", tab("t3", "")});
    receiver.onTabAction({ActionType::REPLACE, "t4", std::nullopt});
    receiver.onTabAction({ActionType::DELETE, "t5", std::nullopt});
    const std::vector<LocalTab> expected{{"t1", data::adapter::toJsonString(tab("t1")), false},
                                         {"t2", data::adapter::toJsonString(tab("t2")), false},
                                         {"t5", "", true}};
    EXPECT_EQ(tabRows(), expected);
}

TEST_F(SyncActionsReceiverImplTest, EachUploadFlagGatesOnlyItsOwnKind) {
    const struct {
        const char* flag;
        size_t historyWrites;
        size_t tabWrites;
    } cases[] = {{"shouldUploadClientHistory", 0, 1}, {"shouldUploadClientTabs", 1, 0}};
    // Each flag in turn is set to "false" while the other stays unset; history gets two reports, a
    // change and a deletion, so its expected count is doubled.
    for (const auto& each : cases) {
        db->historyQueries().removeAll();
        db->localTabQueries().removeAll();
        // Clearing these settings removes the previous case's flag, so only the flag under test is
        // off.
        db->syncManagerSettingsQueries().removeAll();
        db->syncManagerSettingsQueries().setSetting(each.flag, "false");
        receiver.onHistoryAction({ActionType::REPLACE, "h", entry("h")});
        receiver.onHistoryAction({ActionType::DELETE, "h2", std::nullopt});
        receiver.onTabAction({ActionType::DELETE, "t", std::nullopt});
        EXPECT_EQ(historyRows().size(), each.historyWrites * 2) << each.flag;
        EXPECT_EQ(tabRows().size(), each.tabWrites) << each.flag;
    }
    // Any text but "false" leaves recording on.
    db->historyQueries().removeAll();
    // Only the exact text "false" switches recording off; "no" leaves it on.
    db->syncManagerSettingsQueries().setSetting("shouldUploadClientHistory", "no");
    receiver.onHistoryAction({ActionType::REPLACE, "h3", entry("h3")});
    EXPECT_EQ(historyRows().size(), 1u);
}

TEST_F(SyncActionsReceiverImplTest, PermittedSitesAreRecordedUnderTheNoticesUuid) {
    const AllowedPopupWebsite popup("pop.example");
    receiver.onAllowedPopupWebsiteAction({ActionType::REPLACE, "p1", popup});
    receiver.onAllowedPopupWebsiteAction({ActionType::DELETE, "p2", popup});
    // A CHANGE_UUID without an item becomes a non-deleted row with an empty payload.
    receiver.onAllowedPopupWebsiteAction({ActionType::CHANGE_UUID, "p3", std::nullopt});
    const std::vector<store::settings::AllowedPopupWebsite> popups{
        {"p1", data::adapter::toJsonString(popup), false}, {"p2", "", true}, {"p3", "", false}};
    EXPECT_EQ(db->allowedPopupWebsiteQueries().getAll().executeAsList(), popups);

    const AllowedHttpWebsite http("plain.example");
    receiver.onAllowedHttpWebsiteAction({ActionType::CHANGE_UUID, "s1", http});
    // The later deletion under s1 replaces the earlier change, leaving one deleted row.
    receiver.onAllowedHttpWebsiteAction({ActionType::DELETE, "s1", std::nullopt});
    const std::vector<store::settings::AllowedHttpWebsite> sites{{"s1", "", true}};
    EXPECT_EQ(db->allowedHttpWebsiteQueries().getAll().executeAsList(), sites);
}

TEST_F(SyncActionsReceiverImplTest, BookmarkAndPasswordDeletionsAreQueued) {
    receiver.onBookmarksDeleted({});
    // An empty list issues no statement at all, not even an empty insert.
    EXPECT_TRUE(statements.empty());
    receiver.onBookmarksDeleted({"b1", "b2"});
    receiver.onPasswordDeleted("p1");
    EXPECT_EQ(db->deletedBookmarkEntityQueries().getAll().executeAsList(),
              (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(db->deletedPasswordEntityQueries().getAll().executeAsList(), std::vector<std::string>{"p1"});
    // Reporting a deleted password leaves the synced-passwords table untouched.
    EXPECT_TRUE(db->synchedPasswordEntityQueries().getAll().executeAsList().empty());
}

TEST_F(SyncActionsReceiverImplTest, ASettingLeavesOneRowWithItsLatestValueUnlessTheHostCannotGiveIt) {
    settings->values.adBlockEnabled = true;
    receiver.onSettingChanged(SettingKey::AD_BLOCK_ENABLED);
    settings->values.adBlockEnabled = false;
    // The second report overwrites the first, so the one row holds false, the latest value.
    receiver.onSettingChanged(SettingKey::AD_BLOCK_ENABLED);
    settings->unsupportedSettingKeys = {SettingKey::FONT_SIZE};
    // An unsupported key and a failing getter leave no row; only AD_BLOCK_ENABLED remains.
    receiver.onSettingChanged(SettingKey::FONT_SIZE);
    settings->failGetter("doNotTrackEnabled");
    receiver.onSettingChanged(SettingKey::DO_NOT_TRACK_ENABLED);

    const auto rows = db->settingQueries().getAll().executeAsList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].uuid(), "AD_BLOCK_ENABLED");
    const auto stored = data::adapter::toSetting(rows[0].payload());
    EXPECT_EQ(stored.key(), "AD_BLOCK_ENABLED");
    EXPECT_EQ(stored, *data::adapter::toSetting(SettingKey::AD_BLOCK_ENABLED, *settings));
}

TEST_F(SyncActionsReceiverImplTest, OnExitSettingsSwitchRecordingAndNeverBecomeSettingRows) {
    provider->tabs = {tab("t1")};
    provider->history = {entry("h1")};
    settings->unsupportedSettingKeys = {SettingKey::CLOSE_NORMAL_TABS_ON_EXIT_ENABLED,
                                        SettingKey::CLEAR_HISTORY_ON_EXIT_ENABLED};
    settings->values.closeNormalTabsOnExitEnabled = true;
    settings->values.clearHistoryOnExitEnabled = true;
    receiver.onSettingChanged(SettingKey::CLOSE_NORMAL_TABS_ON_EXIT_ENABLED);
    receiver.onSettingChanged(SettingKey::CLEAR_HISTORY_ON_EXIT_ENABLED);

    EXPECT_TRUE(db->settingQueries().getAll().executeAsList().empty());
    EXPECT_EQ(storedSetting("shouldUploadClientTabs"), "false");
    EXPECT_EQ(storedSetting("shouldUploadClientHistory"), "false");
    // The processor turns both upload flags off and queues the provider's tab and history entry as
    // deletions.
    EXPECT_EQ(tabRows(), (std::vector<LocalTab>{{"t1", "", true}}));
    ASSERT_EQ(historyRows().size(), 1u);
    EXPECT_TRUE(historyRows()[0].isDeleted());

    // Recording is off now: later notices write nothing.
    receiver.onTabAction({ActionType::REPLACE, "t2", tab("t2")});
    receiver.onHistoryAction({ActionType::REPLACE, "h2", entry("h2")});
    EXPECT_EQ(tabRows().size(), 1u);
    EXPECT_EQ(historyRows().size(), 1u);
}

TEST_F(SyncActionsReceiverImplTest, FailuresOfTheHostReachTheCaller) {
    // A failing getter on an on-exit key throws before the tabs flag is stored, so nothing is left
    // half done.
    settings->failGetter("closeNormalTabsOnExitEnabled");
    EXPECT_THROW(receiver.onSettingChanged(SettingKey::CLOSE_NORMAL_TABS_ON_EXIT_ENABLED),
                 ::kurno::testing::InjectedSettingsFailure);
    EXPECT_EQ(storedSetting("shouldUploadClientTabs"), std::nullopt);
    // A failure while asking which keys are unsupported also reaches the caller, even for an
    // ordinary setting.
    settings->failUnsupportedSettingKeys();
    EXPECT_THROW(receiver.onSettingChanged(SettingKey::AD_BLOCK_ENABLED),
                 ::kurno::testing::InjectedSettingsFailure);
}

TEST_F(SyncActionsReceiverImplTest, ThreadsReportingAtOnceShareOneRepositoryOfEachKind) {
    constexpr int kThreads = 8;
    // The barrier releases all threads together, so their first calls race to create each
    // repository.
    std::barrier start(kThreads);
    struct Seen {
        const void* tabs;
        const void* settings;
        const void* bookmarks;
        const void* passwords;
    };
    std::vector<Seen> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const std::string id = std::to_string(i);
            start.arrive_and_wait();
            receiver.onTabAction({ActionType::REPLACE, "t" + id, tab("t" + id)});
            receiver.onSettingChanged(SettingKey::AD_BLOCK_ENABLED);
            receiver.onBookmarksDeleted({"b" + id});
            receiver.onPasswordDeleted("p" + id);
            receiver.onHistoryAction({ActionType::DELETE, "h" + id, std::nullopt});
            receiver.onAllowedPopupWebsiteAction({ActionType::DELETE, "s" + id, std::nullopt});
            // Addresses are taken after every report, so any thread that built a second repository
            // would show a different address.
            seen[i] = {&receiver.localTabsRepository(), &receiver.settingsRepository(),
                       &receiver.deletedBookmarksRepository(), &receiver.passwordsRepository()};
        });
    }
    for (auto& thread : threads)
        thread.join();

    for (const auto& each : seen) {
        EXPECT_EQ(each.tabs, seen[0].tabs);
        EXPECT_EQ(each.settings, seen[0].settings);
        EXPECT_EQ(each.bookmarks, seen[0].bookmarks);
        EXPECT_EQ(each.passwords, seen[0].passwords);
    }
    // Each thread wrote its own uuid, giving one row per thread, except settings, where every
    // thread reported the same key and one row remains.
    EXPECT_EQ(tabRows().size(), size_t{kThreads});
    EXPECT_EQ(historyRows().size(), size_t{kThreads});
    EXPECT_EQ(db->settingQueries().getAll().executeAsList().size(), 1u);
    EXPECT_EQ(db->deletedBookmarkEntityQueries().getAll().executeAsList().size(), size_t{kThreads});
    EXPECT_EQ(db->deletedPasswordEntityQueries().getAll().executeAsList().size(), size_t{kThreads});
    EXPECT_EQ(db->allowedPopupWebsiteQueries().getAll().executeAsList().size(), size_t{kThreads});
}

}  // namespace
}  // namespace com::kurno::sync::synchronization
