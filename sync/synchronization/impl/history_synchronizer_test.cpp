/*
 * Tests the history synchronizer by running a device's history sync against a local server, with a
 * scripted host applying the pulled actions. Each test queues rows in the device's history outbox
 * and items on the server, runs performSync once, and then checks what the host was asked to
 * apply, what the server holds, what stays in the outbox and which offset was stored. A host that
 * fails its apply is scripted to check what a failed run leaves behind.
 */
#include "sync/synchronization/impl/history_synchronizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "sync/client/log.h"
#include "sync/synchronization/impl/synchronizers_test_support.h"
#include "testing/host/recording_logger.h"
#include "testing/host/scripted_actions_performer.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::synchronization::ActionType;
using data::synchronization::HistorySyncAction;
using ::testing::ElementsAre;
using testing::historyEntry;
using testing::LocalSyncServer;
using testing::SyncDevice;

class HistorySynchronizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recording logger is installed for each test, and TearDown clears it so that no test
        // keeps a logger that is no longer there.
        client::setLogger(logger);
        // The device's history runs hand their actions to this scripted host, which records each
        // apply call and can be scripted to fail.
        device.performer = host;
    }
    void TearDown() override { client::setLogger(nullptr); }

    LocalSyncServer server;
    SyncDevice device{server, "device-A"};
    std::shared_ptr<::kurno::testing::ScriptedActionsPerformer> host =
        std::make_shared<::kurno::testing::ScriptedActionsPerformer>();
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
};

// Each pulled item becomes one action in pulled order: DELETE by the deleted flag alone, and the
// entry only when the item is history and reads. Every local change is pushed, also one to an
// entry the server sent in this run, and a deleted entry keeps its payload.
TEST_F(HistorySynchronizerTest, EveryPulledItemBecomesAnActionAndTheOutboxIsPushedWhole) {
    const auto fromServer = historyEntry(1);
    const auto sameAsLocal = historyEntry(7);
    server.state().appendItems(LocalSyncServer::kProfileId,
                               {{fromServer.uuid(), "history", data::adapter::toJsonString(fromServer)},
                                {"gone", "history", "", true},
                                {"unreadable", "history", "{\"uuid\":\"unreadable\"}"},
                                {sameAsLocal.uuid(), "history", data::adapter::toJsonString(sameAsLocal)}});
    const auto changed = historyEntry(7);
    const auto removed = historyEntry(8);
    device.history()->insert({changed}, false);
    device.history()->insert({removed}, true);

    // One run pulls the four server items, applies them, pushes the two outbox rows and clears the
    // outbox.
    ASSERT_TRUE(device.historySynchronizer()->performSync());

    // All four pulled items reach the host in one apply call, in pulled order.
    ASSERT_EQ(host->historyCalls().size(), 1u);
    EXPECT_THAT(host->historyCalls()[0],
                ElementsAre(HistorySyncAction(ActionType::REPLACE, fromServer.uuid(), fromServer),
                            HistorySyncAction(ActionType::DELETE, "gone", std::nullopt),
                            HistorySyncAction(ActionType::REPLACE, "unreadable", std::nullopt),
                            HistorySyncAction(ActionType::REPLACE, sameAsLocal.uuid(), sameAsLocal)));
    const auto pushed = server.state().items(LocalSyncServer::kProfileId, "history");
    // The server's log holds four items from before the run and the two pushed rows, which are
    // appended after them in the order they were inserted.
    ASSERT_EQ(pushed.size(), 6u);
    EXPECT_EQ(pushed[4].uuid, changed.uuid());
    EXPECT_EQ(pushed[5].uuid, removed.uuid());
    // The pushed deletion keeps its full payload rather than an empty one.
    EXPECT_EQ(pushed[5].payload, data::adapter::toJsonString(removed));
    EXPECT_TRUE(pushed[5].isDeleted);
    // The clean-up after the push removed every row that the run read.
    EXPECT_TRUE(device.history()->getAll().empty());
    // The offset stored after the run is the one the local server hands out once it holds six
    // items.
    EXPECT_EQ(device.offsets()->historyOffset(), "g0p6");
}

TEST_F(HistorySynchronizerTest, AHostApplierThatFailsEndsTheRunWithTheFailureAndNothingStored) {
    device.history()->insert({historyEntry(1)}, false);
    // The host's history applier is scripted to fail its first call.
    host->script(::kurno::testing::ScriptedActionsPerformer::Kind::History,
                 {::kurno::testing::ScriptedActionsPerformer::fails("host is gone")});

    // The host's failure surfaces from performSync as a thrown exception rather than as a false
    // result.
    EXPECT_THROW(device.historySynchronizer()->performSync(), std::runtime_error);

    // After the failed apply, the queued row stays in the outbox, no offset is stored, and nothing
    // reaches the server.
    EXPECT_EQ(device.history()->getAll().size(), 1u);
    EXPECT_EQ(device.offsets()->historyOffset(), std::nullopt);
    EXPECT_TRUE(server.state().items(LocalSyncServer::kProfileId, "history").empty());
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
