// What the history, tabs, website-list and settings synchronizers do alike, as one table over
// the five: a run through the reference server with its log lines, every scripted server fault
// ending the run with nothing stored and the next run completing, a host that refuses, and the
// outbox emptied in one transaction.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "sync/client/log.h"
#include "sync/synchronization/impl/synchronizers_test_support.h"
#include "testing/host/recording_logger.h"
#include "testing/host/scripted_actions_performer.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using ::kurno::testing::ScriptedActionsPerformer;
using ::kurno::testing::server::Fault;
using ::kurno::testing::server::FaultScript;
using testing::allSynchronizerKinds;
using ::testing::ElementsAre;
using testing::LocalSyncServer;
using testing::ScopedClock;
using testing::SyncDevice;
using testing::SynchronizerKind;
using testing::synchronizerKindsWhere;

const std::string kPull = "/profile_sync_get";
const std::string kPush = "/profile_sync_post";

class SynchronizersTest : public ::testing::TestWithParam<SynchronizerKind> {
protected:
    void SetUp() override { client::setLogger(logger); }
    void TearDown() override { client::setLogger(nullptr); }

    const SynchronizerKind& kind() const { return GetParam(); }

    // What another device pushed, and `count` local changes of this device.
    void prepare(int count) {
        server.state().appendItems(LocalSyncServer::kProfileId, {kind().remoteItem(0)});
        for (int number = 0; number < count; ++number)
            kind().changeLocally(device, number);
    }

    std::vector<std::string> serverUuids() {
        std::vector<std::string> uuids;
        for (const auto& item : server.state().items(LocalSyncServer::kProfileId, kind().entity))
            uuids.push_back(item.uuid);
        return uuids;
    }

    LocalSyncServer server;
    SyncDevice device{server, "device-A"};
    ScopedClock clock;
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
};

TEST_P(SynchronizersTest, ARunPullsPushesTheOutboxAndStoresTheOffsetWithItsLogLines) {
    prepare(2);
    auto expected = kind().pendingUuids(device);
    expected.insert(expected.begin(), kind().remoteItem(0).uuid);
    auto run = kind().make(device);

    ASSERT_TRUE(run.performSync());

    const std::string& entity = kind().entity;
    EXPECT_THAT(logger->messages(),
                ElementsAre("Starting synchronization for entity = " + entity + "...",
                            "Pulling data from the server...", "Getting data from a client...", "Merging...",
                            "Applying changes on a client...", "Pushing data to the server...",
                            "New offset for " + entity + " is [g0p3].", "Cleaning up....",
                            "Synchronization completed!"));
    EXPECT_EQ(kind().storedOffset(device), "g0p3");
    EXPECT_TRUE(kind().pendingUuids(device).empty());
    EXPECT_EQ(serverUuids(), expected);
    // Nothing of this entity is ever enciphered: no encrypter, and the push carries no key.
    EXPECT_EQ(run.synchronizer->itemEncrypter(), nullptr);
    EXPECT_THAT(
        server.journal().bodies(kPush),
        ElementsAre(::testing::HasSubstr("\"entity\":\"" + entity + "\",\"offset\":\"g0p1\",\"request\":[")));

    // The next run starts from the stored offset and has nothing to push.
    ASSERT_TRUE(kind().make(device).performSync());
    EXPECT_THAT(server.journal().bodies(kPull).back(), ::testing::HasSubstr("\"offset\":\"g0p3\""));
    EXPECT_EQ(server.journal().bodies(kPush).size(), 1u);
}

// History and the website lists: the synchronizers whose actions go to a host applier.
class HostAppliedSynchronizersTest : public SynchronizersTest {};

TEST_P(HostAppliedSynchronizersTest, AHostThatRefusesTheActionsEndsTheRunBeforeThePushWithNothingStored) {
    prepare(2);
    auto refusing = std::make_shared<ScriptedActionsPerformer>();
    refusing->setDefaultReply(ScriptedActionsPerformer::refused());
    device.performer = refusing;
    auto run = kind().make(device);

    EXPECT_FALSE(run.performSync());

    EXPECT_EQ(logger->messages().back(), "Changes are not applied for " + run.synchronizer->toString() +
                                             ". Client returned [false] for performSyncActions() call.");
    EXPECT_TRUE(server.journal().bodies(kPush).empty());
    EXPECT_EQ(kind().pendingUuids(device).size(), 2u);
    EXPECT_EQ(kind().storedOffset(device), std::nullopt);

    device.performer = device.host;
    EXPECT_TRUE(kind().make(device).performSync());
    EXPECT_TRUE(kind().pendingUuids(device).empty());
}

// Settings have only 30 keys, so never so many pending changes.
class LongOutboxSynchronizersTest : public SynchronizersTest {};

// The pushed rows go in one transaction, one prepared statement each: a list of every pushed row
// with its payload would not fit SQLite's limit on bound values, and a clean-up cut short must
// not leave some of the pushed rows behind to be pushed again. The transaction moves the
// outbox's count in the database once, before its first removal.
TEST_P(LongOutboxSynchronizersTest, ThePushedOutboxIsRemovedRowByRowInOneTransaction) {
    device.db->transaction([&] {
        for (int number = 0; number < 1200; ++number)
            kind().changeLocally(device, number);
    });
    std::vector<std::string> statements;
    device.database.driver()->setStatementObserver(
        [&](std::string_view sql) { statements.emplace_back(sql); });

    ASSERT_TRUE(kind().make(device).performSync());

    const std::string removeRow = "DELETE FROM " + kind().outboxTable + "\nWHERE uuid = ? AND payload = ?";
    const auto isRemoveRow = [&](const std::string& sql) { return sql.starts_with(removeRow); };
    const auto first = std::ranges::find_if(statements, isRemoveRow);
    ASSERT_NE(first, statements.end());
    const auto end = std::find_if_not(first, statements.end(), isRemoveRow);
    EXPECT_EQ(end - first, 1200);
    EXPECT_EQ(std::count_if(end, statements.end(), isRemoveRow), 0);
    ASSERT_GE(first - statements.begin(), 3);
    EXPECT_TRUE((first - 2)->starts_with("UPDATE SyncManagerSettings")) << *(first - 2);
    EXPECT_TRUE((first - 1)->starts_with("INSERT OR IGNORE INTO SyncManagerSettings")) << *(first - 1);
    EXPECT_EQ(*(first - 3), "BEGIN IMMEDIATE;");
    ASSERT_NE(end, statements.end());
    EXPECT_EQ(*end, "COMMIT;");
    EXPECT_TRUE(kind().pendingUuids(device).empty());
}

const auto kindName = [](const auto& each) { return each.param.name; };
INSTANTIATE_TEST_SUITE_P(Kinds, SynchronizersTest, ::testing::ValuesIn(allSynchronizerKinds()), kindName);
INSTANTIATE_TEST_SUITE_P(
    Kinds, HostAppliedSynchronizersTest,
    ::testing::ValuesIn(synchronizerKindsWhere([](const auto& kind) { return kind.hostDecides; })), kindName);
INSTANTIATE_TEST_SUITE_P(Kinds, LongOutboxSynchronizersTest,
                         ::testing::ValuesIn(synchronizerKindsWhere([](const auto& kind) {
                             return kind.entity != data::EntityTypeName::SETTING;
                         })),
                         kindName);

struct ServerFault {
    const char* name;
    const std::string* path;
    Fault fault;
};

void PrintTo(const ServerFault& fault, std::ostream* out) {
    *out << fault.name;
}

class SynchronizerFaultCase : public ::testing::TestWithParam<std::tuple<SynchronizerKind, ServerFault>> {
protected:
    void SetUp() override { client::setLogger(logger); }
    void TearDown() override { client::setLogger(nullptr); }

    const SynchronizerKind& kind() const { return std::get<0>(GetParam()); }
    const ServerFault& fault() const { return std::get<1>(GetParam()); }

    LocalSyncServer server;
    SyncDevice device{server, "device-A"};
    ScopedClock clock;
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
};

// The server misbehaves on every request of one path: the run fails, the outbox and the offset
// stay as they were (so the next run repeats the exchange), and once the server is well again
// the next run completes and empties the outbox.
TEST_P(SynchronizerFaultCase, FailsWithNothingStoredAndTheNextRunCompletes) {
    server.state().appendItems(LocalSyncServer::kProfileId, {kind().remoteItem(0)});
    kind().changeLocally(device, 0);
    kind().changeLocally(device, 1);
    device.setTimeouts(LocalSyncServer::stallTimeouts());
    server.faults().add(*fault().path, FaultScript::kEveryCall, fault().fault);

    EXPECT_FALSE(kind().make(device).performSync());

    EXPECT_EQ(kind().pendingUuids(device).size(), 2u);
    EXPECT_EQ(kind().storedOffset(device), std::nullopt);
    if (fault().path == &kPull) {
        EXPECT_TRUE(server.journal().bodies(kPush).empty());
        EXPECT_TRUE(device.remoteTabRows().empty());
    }

    server.faults().clear();
    device.setTimeouts(LocalSyncServer::shortTimeouts());
    ASSERT_TRUE(kind().make(device).performSync());
    EXPECT_TRUE(kind().pendingUuids(device).empty());
    EXPECT_EQ(kind().storedOffset(device),
              server.state().headOffset(LocalSyncServer::kProfileId, kind().entity));
}

const ServerFault kFaults[] = {
    {"PullErrorCode", &kPull, Fault::errorCode(500, "BOOM")},
    {"PullHttpStatusWithoutJson", &kPull, Fault::httpStatus(502, "Bad Gateway")},
    {"PullMalformedJson", &kPull, Fault::rawReply("{\"response\":[}")},
    {"PullTruncated", &kPull, Fault::truncatedReply(40)},
    {"PullEndlessHasMore", &kPull, Fault::endlessHasMore()},
    {"PullDroppedConnection", &kPull, Fault::dropConnection()},
    {"PullStalled", &kPull, Fault::delayed(std::chrono::seconds(30))},
    {"PushConflict", &kPush, Fault::errorCode(409, "CONFLICT")},
    {"PushErrorCode", &kPush, Fault::errorCode(500, "BOOM")},
    {"PushHttpStatusWithoutJson", &kPush, Fault::httpStatus(503, "Unavailable")},
    {"PushMalformedJson", &kPush, Fault::rawReply("{\"error\":null,")},
    {"PushTruncated", &kPush, Fault::truncatedReply(10)},
    {"PushDroppedConnection", &kPush, Fault::dropConnection()},
    {"PushStalled", &kPush, Fault::delayed(std::chrono::seconds(30))},
};

INSTANTIATE_TEST_SUITE_P(Faults, SynchronizerFaultCase,
                         ::testing::Combine(::testing::ValuesIn(allSynchronizerKinds()),
                                            ::testing::ValuesIn(kFaults)),
                         [](const auto& each) {
                             return std::get<0>(each.param).name + "_" + std::get<1>(each.param).name;
                         });

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
