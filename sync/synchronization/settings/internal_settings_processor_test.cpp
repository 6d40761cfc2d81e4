/*
 * Drives the processor against the outbox test fixture's fake provider, settings and database. For
 * each on-exit setting, both switch directions must store the opposite upload flag, queue only the
 * host items that fit, ask the provider with the fixed limit and leave the other setting's flag
 * unset. An unrelated key must run no statement and read no setting.
 */
#include "sync/synchronization/settings/internal_settings_processor.h"

#include <gtest/gtest.h>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/synchronization/outbox_test_support.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using store::history::PendingHistoryChangeEntity;
using store::tabs::LocalTab;
using sync::data::entity::History;
using sync::data::entity::Tab;
using sync::data::settings::SettingKey;
using synchronization::testing::textOfUtf16Length;

class InternalSettingsProcessorTest : public synchronization::testing::OutboxTest {
protected:
    // Shares the fixture's fakes, so each test fills provider and settings after construction and
    // the processor reads those values.
    InternalSettingsProcessor processor{provider, settings, db};
};

TEST_F(InternalSettingsProcessorTest, CloseTabsOnExitSwitchesTabRecordingAndQueuesTheOpenTabs) {
    const Tab open("t1", "Title", "https://a.example", "d", "Laptop", 0);
    const Tab untitled("t2", "", "https://b.example", "d", "Laptop", 1);
    // 8193 UTF-16 units is one more than the 8192 the history test accepts, so t3 is never queued.
    const Tab tooLong("t3", textOfUtf16Length(8193), "https://c.example", "d", "Laptop", 2);
    provider->tabs = {open, untitled, tooLong};
    const struct {
        bool closesTabsOnExit;
        const char* flag;
        std::vector<LocalTab> rows;
    } cases[] = {
        {true, "false", {{"t1", "", true}, {"t2", "", true}}},
        {false, "true", {{"t1", sync::data::adapter::toJsonString(open), false}}},
        // The flag is written again even when it holds that value already.
        {false, "true", {{"t1", sync::data::adapter::toJsonString(open), false}}},
    };
    for (const auto& each : cases) {
        db->localTabQueries().removeAll();
        // Resetting the rows and the statement log per case lets each case count only its own
        // writes.
        clearStatements();
        settings->values.closeNormalTabsOnExitEnabled = each.closesTabsOnExit;
        processor.process(SettingKey::CLOSE_NORMAL_TABS_ON_EXIT_ENABLED);
        EXPECT_EQ(storedSetting("shouldUploadClientTabs"), each.flag) << each.closesTabsOnExit;
        EXPECT_EQ(countStatements(
                      "INSERT OR REPLACE INTO SyncManagerSettings (settingKey, settingValue)\nVALUES (?, ?)"),
                  1);
        // Switched on, t1 and t2 become rows with an empty payload and flag true; switched off,
        // only t1 is queued with its JSON, and the untitled t2 is left out.
        EXPECT_EQ(db->localTabQueries().getAll().executeAsList(), each.rows) << each.closesTabsOnExit;
    }
    // One provider call per case, each with kTabsLimit.
    EXPECT_EQ(provider->tabsLimits(), (std::vector<int32_t>{100, 100, 100}));
    EXPECT_EQ(storedSetting("shouldUploadClientHistory"), std::nullopt);
}

TEST_F(InternalSettingsProcessorTest, ClearHistoryOnExitSwitchesHistoryRecordingAndQueuesTheHistory) {
    const History fits("h1", textOfUtf16Length(8192), "https://a.example", 5);
    // Here the over-long text is the URL, and h1's title of exactly 8192 units still fits.
    const History tooLong("h2", "Title", textOfUtf16Length(8193), 6);
    const History last("h3", "Last", "https://c.example", 7);
    provider->history = {fits, tooLong, last};
    // The host's own list of unsupported keys does not matter for these two.
    settings->unsupportedSettingKeys = {SettingKey::CLEAR_HISTORY_ON_EXIT_ENABLED};
    for (const bool clearsHistoryOnExit : {true, false}) {
        db->historyQueries().removeAll();
        settings->values.clearHistoryOnExitEnabled = clearsHistoryOnExit;
        processor.process(SettingKey::CLEAR_HISTORY_ON_EXIT_ENABLED);
        EXPECT_EQ(storedSetting("shouldUploadClientHistory"), clearsHistoryOnExit ? "false" : "true");
        // Unlike tabs, history rows keep their timestamp and JSON in both directions; only the
        // last field follows the setting.
        const std::vector<PendingHistoryChangeEntity> expected{
            {"h1", 5, sync::data::adapter::toJsonString(fits), clearsHistoryOnExit},
            {"h3", 7, sync::data::adapter::toJsonString(last), clearsHistoryOnExit}};
        EXPECT_EQ(db->historyQueries().getAll().executeAsList(), expected) << clearsHistoryOnExit;
    }
    EXPECT_EQ(provider->historyLimits(), (std::vector<int32_t>{10000, 10000}));
    EXPECT_EQ(storedSetting("shouldUploadClientTabs"), std::nullopt);
}

TEST_F(InternalSettingsProcessorTest, OtherKeysChangeNothing) {
    processor.process(SettingKey::AD_BLOCK_ENABLED);
    EXPECT_TRUE(statements.empty());
    EXPECT_EQ(settings->totalGetterCalls(), 0);
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
