#include "sync/synchronization/history/history_synchronizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "sync/client/log.h"
#include "sync/store/repository/history/history_clean_up_test_support.h"
#include "sync/synchronization/history/history_outbox_read.h"
#include "sync/synchronization/history/pushed_history_clean_up.h"
#include "sync/synchronization/impl/synchronizers_test_support.h"
#include "testing/host/recording_logger.h"
#include "testing/host/scripted_actions_performer.h"
#include "testing/server/fault_script.h"
#include "testing/server/server_protocol.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::synchronization::ActionType;
using data::synchronization::HistorySyncAction;
using data::synchronization::SyncItem;
using ::testing::ElementsAre;
using testing::historyEntry;
using testing::LocalSyncServer;
using testing::SyncDevice;
using ::testing::UnorderedElementsAreArray;

class HistorySynchronizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        client::setLogger(logger);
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
// entry the server sent in this run (whose pulled version the host is then not given), and a
// deleted entry keeps its payload.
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

    ASSERT_TRUE(device.historySynchronizer()->performSync());

    ASSERT_EQ(host->historyCalls().size(), 1u);
    EXPECT_THAT(host->historyCalls()[0],
                ElementsAre(HistorySyncAction(ActionType::REPLACE, fromServer.uuid(), fromServer),
                            HistorySyncAction(ActionType::DELETE, "gone", std::nullopt),
                            HistorySyncAction(ActionType::REPLACE, "unreadable", std::nullopt)));
    const auto pushed = server.state().items(LocalSyncServer::kProfileId, "history");
    ASSERT_EQ(pushed.size(), 6u);
    EXPECT_EQ(pushed[4].uuid, changed.uuid());
    EXPECT_EQ(pushed[5].uuid, removed.uuid());
    EXPECT_EQ(pushed[5].payload, data::adapter::toJsonString(removed));
    EXPECT_TRUE(pushed[5].isDeleted);
    EXPECT_TRUE(device.history()->getAll().empty());
    EXPECT_EQ(device.offsets()->historyOffset(), "g0p6");
}

TEST_F(HistorySynchronizerTest, AHostApplierThatFailsEndsTheRunWithTheFailureAndNothingStored) {
    device.history()->insert({historyEntry(1)}, false);
    host->script(::kurno::testing::ScriptedActionsPerformer::Kind::History,
                 {::kurno::testing::ScriptedActionsPerformer::fails("host is gone")});

    EXPECT_THROW(device.historySynchronizer()->performSync(), std::runtime_error);

    EXPECT_EQ(device.history()->getAll().size(), 1u);
    EXPECT_EQ(device.offsets()->historyOffset(), std::nullopt);
    EXPECT_TRUE(server.state().items(LocalSyncServer::kProfileId, "history").empty());
}

// The outbox a run reads is held packed: every row comes back byte for byte and in table order,
// also an empty payload, a deletion and rows far larger than most, however the rows fall into the
// blocks that hold them; the items of any stretch of rows are those rows' items.
TEST_F(HistorySynchronizerTest, TheOutboxReadGivesBackEveryRowAsStoredInTableOrder) {
    struct Case {
        std::string payload;
        bool isDeleted;
    };
    const std::vector<Case> cases = {{"{\"a\":1}", false}, {"", false},
                                     {"deleted", true},    {std::string(300'000, 'x'), false},
                                     {"after", true},      {std::string(1 << 20, 'y'), false}};
    const auto& queries = device.db->historyQueries();
    std::vector<SyncItem> expected;
    queries.transaction([&] {
        // Enough rows between the cases to fill several blocks.
        for (size_t i = 0; i < 1500; ++i) {
            const Case& each = cases[i % cases.size()];
            const std::string uuid = "h" + std::to_string(i);
            const std::string payload = i < cases.size() ? each.payload : each.payload.substr(0, 4000);
            queries.insert(uuid, payload, 0, each.isDeleted);
            expected.emplace_back(uuid, "history", payload, each.isDeleted);
        }
    });

    const auto outbox = HistoryOutboxRead::read(*device.history());

    ASSERT_EQ(outbox.size(), expected.size());
    EXPECT_EQ(outbox.items(0, outbox.size()), expected);
    EXPECT_EQ(outbox.items(1234, 7), std::vector<SyncItem>(expected.begin() + 1234, expected.begin() + 1241));
}

// The clean-up after a push of the outbox read, below and from the size where it rewrites the
// table: every row read and still as read goes; each row the host wrote since (a new payload, only
// a new deleted flag, a row not read, a flag stored as another integer than 0 or 1) stays exactly
// as written, in the order written, and so does the whole table when the host rewrote most of it.
TEST_F(HistorySynchronizerTest, TheCleanUpAfterAPushLeavesExactlyTheRowsWrittenSinceInTheirOrder) {
    const auto& queries = device.db->historyQueries();
    const auto repository = device.history();
    for (const auto& each : data::repository::history::historyCleanUpCases()) {
        SCOPED_TRACE(::testing::Message() << each.rowsRead << " rows read, every " << each.rewrittenEvery);
        repository->removeAll();
        data::repository::history::fillOutboxReadByTheRun(queries, each.rowsRead);
        const auto outbox = HistoryOutboxRead::read(*repository);
        const auto written = data::repository::history::writeDuringTheRun(queries, each);

        removePushedHistory(queries, *repository, outbox);

        data::repository::history::expectOutboxHolds(queries, written);
    }
}

// A large outbox is held as a snapshot of the table: each push window read from it holds its rows
// as first read, in table order, whatever the host writes between windows (a row already sent
// rewritten, one still to come rewritten, one added); a read that starts elsewhere than the last
// one ended gets the same rows; of the pulled uuids, those of rows read count as read; and the
// clean-up leaves exactly what the host wrote.
TEST_F(HistorySynchronizerTest, ALargeOutboxGivesEachWindowItsRowsAsFirstReadWhateverTheHostWritesBetween) {
    const auto& queries = device.db->historyQueries();
    const size_t rows = HistoryOutboxRead::kHeldAsSnapshotFrom + 100;
    data::repository::history::fillOutboxReadByTheRun(queries, rows);
    std::vector<SyncItem> expected;
    for (size_t i = 0; i < rows; ++i)
        expected.emplace_back("h" + std::to_string(i), "history", "p" + std::to_string(i), i % 2 == 1);

    const auto outbox = HistoryOutboxRead::read(*device.history());
    ASSERT_NE(outbox.snapshot(), nullptr);
    ASSERT_EQ(outbox.size(), rows);
    std::vector<SyncItem> sent;
    for (size_t first = 0; first < rows; first += 500) {
        const auto window = outbox.items(first, 500);
        sent.insert(sent.end(), window.begin(), window.end());
        if (first == 0) {
            queries.insert("h3", "p3 edited", 30, false);
            queries.insert("h1800", "p1800 edited", 31, true);
            queries.insert("new", "p-new", 32, false);
        }
    }

    EXPECT_EQ(sent, expected);
    EXPECT_EQ(outbox.items(1234, 7), std::vector<SyncItem>(expected.begin() + 1234, expected.begin() + 1241));
    const std::vector<SyncItem> pulled = {{"h1800", "history", "", false},
                                          {"new", "history", "", false},
                                          {"absent", "history", "", false},
                                          {"h5", "history", "", true}};
    EXPECT_THAT(outbox.uuidsReadAmong(pulled), ::testing::UnorderedElementsAre("h1800", "h5"));
    removePushedHistory(queries, *device.history(), outbox);
    data::repository::history::expectOutboxHolds(
        queries, {{"h3", 30, "p3 edited", 0}, {"h1800", 31, "p1800 edited", 1}, {"new", 32, "p-new", 0}});
}

// A push that fails after one of its windows went leaves every row of a large outbox as it was,
// in its order, and no offset, for the next run to push them all.
TEST_F(HistorySynchronizerTest, APushThatFailsMidwayLeavesEveryRowOfALargeOutbox) {
    const auto& queries = device.db->historyQueries();
    const size_t rows = HistorySynchronizer::kPushWindowSize + 1;
    data::repository::history::fillOutboxReadByTheRun(queries, rows);
    std::vector<store::history::StoredHistoryRow> stored;
    for (size_t i = 0; i < rows; ++i)
        stored.push_back({"h" + std::to_string(i), static_cast<int64_t>(i), "p" + std::to_string(i),
                          static_cast<int64_t>(i % 2)});
    server.faults().add(::kurno::testing::server::kPushPath, 2,
                        ::kurno::testing::server::Fault::errorCode(500));

    EXPECT_FALSE(device.historySynchronizer()->performSync());

    EXPECT_EQ(server.state().items(LocalSyncServer::kProfileId, "history").size(),
              HistorySynchronizer::kPushWindowSize);
    data::repository::history::expectOutboxHolds(queries, stored);
    EXPECT_EQ(device.offsets()->historyOffset(), std::nullopt);
}

// An entry edited on one device and deleted on another, each before it has seen the other's
// change: whichever is pushed last is the server's last word, and both devices must end up
// holding exactly what the server holds.
class HistoryEditDeleteRaceTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { client::setLogger(logger); }
    void TearDown() override { client::setLogger(nullptr); }

    static data::entity::History edited(const data::entity::History& entry) {
        return data::entity::History(entry.uuid(), entry.title() + " (edited)", entry.url(),
                                     entry.createdAtMs());
    }
    // Queued as the host's report of an edit queues it: with no time of its own, unlike an
    // import's row of the host's entry, which the server's differing version wins over.
    static void edit(SyncDevice& device, const data::entity::History& entry) {
        for (auto& held : device.data.history) {
            if (held.uuid() == entry.uuid()) held = edited(entry);
        }
        device.db->historyQueries().insert(entry.uuid(), data::adapter::toJsonString(edited(entry)), 0,
                                           false);
    }
    static void remove(SyncDevice& device, const data::entity::History& entry) {
        std::erase_if(device.data.history, [&](const auto& held) { return held.uuid() == entry.uuid(); });
        device.history()->insert({entry}, true);
    }

    // The server's last version of every entry that is not deleted.
    std::vector<data::entity::History> liveOnServer() {
        std::map<std::string, testing::WireItem> last;
        for (const auto& item : server.state().items(LocalSyncServer::kProfileId, "history"))
            last.insert_or_assign(item.uuid, item);
        std::vector<data::entity::History> live;
        for (const auto& [uuid, item] : last) {
            if (!item.isDeleted) live.push_back(data::adapter::toHistory(item.payload));
        }
        return live;
    }

    LocalSyncServer server;
    SyncDevice laptop{server, "laptop"};
    SyncDevice phone{server, "phone"};
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
};

TEST_P(HistoryEditDeleteRaceTest, BothDevicesEndWithWhatTheServerHolds) {
    const bool deletionPushedFirst = GetParam();
    const auto entry = historyEntry(1);
    laptop.data.history.push_back(entry);
    laptop.history()->insert({entry}, false);
    ASSERT_TRUE(laptop.historySynchronizer()->performSync());
    ASSERT_TRUE(phone.historySynchronizer()->performSync());
    ASSERT_EQ(phone.data.history.size(), 1u);

    SyncDevice& first = laptop;
    SyncDevice& second = phone;
    if (deletionPushedFirst) {
        remove(first, entry);
        edit(second, entry);
    } else {
        edit(first, entry);
        remove(second, entry);
    }
    ASSERT_TRUE(first.historySynchronizer()->performSync());
    ASSERT_TRUE(second.historySynchronizer()->performSync());
    ASSERT_TRUE(first.historySynchronizer()->performSync());

    const auto live = liveOnServer();
    if (deletionPushedFirst) {
        EXPECT_THAT(live, ElementsAre(edited(entry)));
    } else {
        EXPECT_TRUE(live.empty());
    }
    EXPECT_THAT(laptop.data.history, UnorderedElementsAreArray(live));
    EXPECT_THAT(phone.data.history, UnorderedElementsAreArray(live));
}

INSTANTIATE_TEST_SUITE_P(WhicheverIsPushedFirst, HistoryEditDeleteRaceTest, ::testing::Bool(),
                         [](const auto& named) { return named.param ? "DeletionFirst" : "EditFirst"; });

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
