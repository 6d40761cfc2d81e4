/*
 * Checks the host test doubles on their own, before other tests lean on them: the logger's search
 * over its messages, the call records and answers of the data and profile providers, the scripted
 * performer's per-kind replies, and the remote tabs listener's kept updates. Each test builds its
 * doubles fresh, so no count carries over from one test to the next.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/host/recording_logger.h"
#include "testing/host/remote_tabs_listener_recorder.h"
#include "testing/host/scripted_actions_performer.h"

namespace {

using namespace kurno::testing;
using namespace com::kurno::sync::data::entity;
using namespace com::kurno::sync::data::synchronization;
using com::kurno::sync::client::LogLevel;

TEST(HostDoubles, RecordingLoggerFindsSecretsInAnyMessage) {
    RecordingLogger logger(true);
    EXPECT_TRUE(logger.shouldPrintLogs());
    // Messages at every level are kept, not just errors.
    logger.onLogEvent(LogLevel::INFO, "start");
    logger.onLogEvent(LogLevel::ERROR, "failed with token-abc inside");
    EXPECT_TRUE(logger.anyMessageContains("token-abc"));
    EXPECT_FALSE(logger.anyMessageContains("token-abd"));
    // The empty string is expected not to match, even though every message contains it as a
    // substring.
    EXPECT_FALSE(logger.anyMessageContains(""));
    EXPECT_EQ(logger.events().back().level, LogLevel::ERROR);
    EXPECT_EQ(logger.messages(), (std::vector<std::string>{"start", "failed with token-abc inside"}));
}

TEST(HostDoubles, ProvidersAnswerWhatWasSetAndRecordTheirCalls) {
    InMemoryDataProvider data;
    // Two entries are set while only one is asked for below, so the answer shows whether the limit
    // was applied.
    data.history = {History("h1", "t", "u", 1), History("h2", "t", "u", 2)};
    data.tabs = {Tab("t", "t", "u", "d", "n", 0)};
    EXPECT_EQ(data.getHistory(1).size(), 2u);  // answered whole: the library must not rely on the limit
    EXPECT_EQ(data.getTabs(100), data.tabs);
    // Each limit is recorded exactly as passed, one entry per call.
    EXPECT_EQ(data.historyLimits(), std::vector<int32_t>{1});
    EXPECT_EQ(data.tabsLimits(), std::vector<int32_t>{100});
    // Bookmarks were never set, so the answer is empty, yet the call is still counted.
    EXPECT_TRUE(data.getAllBookmarks().empty());
    EXPECT_EQ(data.bookmarksCalls(), 1);

    FakeProfileInfoProvider profile(7, "token", "device");
    EXPECT_EQ(profile.getProfileId(), 7);
    // A setter changes what the next read returns and adds no count. That is why only the one
    // token read shows at the check below.
    profile.setProfileToken("rotated");
    EXPECT_EQ(profile.getProfileToken(), "rotated");
    EXPECT_EQ(profile.profileTokenCalls(), 1);
    // The device id was never read here, so its count stays zero.
    EXPECT_EQ(profile.deviceIdCalls(), 0);
}

TEST(HostDoubles, ScriptedPerformerRecordsEveryListAndAnswersFromItsScript) {
    ScriptedActionsPerformer performer;
    using Kind = ScriptedActionsPerformer::Kind;
    // History replies are queued in order: the first call is refused, and the second throws with
    // the message given.
    performer.script(Kind::History,
                     {ScriptedActionsPerformer::refused(), ScriptedActionsPerformer::fails("host down")});
    const std::vector<HistorySyncAction> deletion{HistorySyncAction(ActionType::DELETE, "h", std::nullopt)};

    // The first scripted reply is used, and the list is still recorded.
    EXPECT_FALSE(performer.applyHistoryActions(deletion));
    // The second scripted reply throws std::runtime_error.
    EXPECT_THROW(performer.applyHistoryActions({}), std::runtime_error);
    EXPECT_TRUE(performer.applyHistoryActions({}));   // script used up: the default
    EXPECT_TRUE(performer.applyBookmarkActions({}));  // other kinds keep their own script
    // The default reply covers any kind that has no script left, and passwords never had one.
    performer.setDefaultReply(ScriptedActionsPerformer::refused());
    EXPECT_FALSE(performer.applyPasswordActions({}));

    // All three history calls are recorded, including the one that threw.
    ASSERT_EQ(performer.historyCalls().size(), 3u);
    EXPECT_EQ(performer.historyCalls()[0], deletion);
    EXPECT_TRUE(performer.historyCalls()[1].empty());
    // Each kind keeps its own record of calls.
    EXPECT_EQ(performer.bookmarkCalls().size(), 1u);
    EXPECT_EQ(performer.passwordCalls().size(), 1u);
    EXPECT_TRUE(performer.allowedHttpWebsiteCalls().empty());
}

TEST(HostDoubles, RemoteTabsListenerKeepsEveryUpdate) {
    RemoteTabsListenerRecorder listener;
    // A device with no tabs is enough to compare updates by value.
    const RemoteDevice device(DeviceInfo("d", "n"), {});
    listener.onRemoteTabsUpdated({device});
    listener.onRemoteTabsUpdated({});
    ASSERT_EQ(listener.updates().size(), 2u);
    // Updates are kept in the order they arrived, including an empty one.
    EXPECT_EQ(listener.updates()[0], std::vector<RemoteDevice>{device});
    EXPECT_TRUE(listener.updates()[1].empty());
}

}  // namespace
