#include "sync/synchronization/bookmarks/bookmarks_synchronizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/folder_ids.h"
#include "sync/merge/null_value_exception.h"
#include "sync/platform/time.h"
#include "sync/synchronization/bookmarks/bookmark_tree_test_support.h"
#include "sync/synchronization/bookmarks/bookmarks_test_support.h"
#include "testing/host/recording_logger.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using client::LogLevel;
using data::entity::Bookmark;
using ::kurno::testing::server::WireItem;
using testing::BookmarksTestDevice;
using ::testing::ElementsAre;
using testing::kBar;
using testing::kRoot;
using testing::LocalSyncServer;
using ::testing::UnorderedElementsAre;

const std::string kPullRoute = "/profile_sync_get";
const std::string kPushRoute = "/profile_sync_post";

Bookmark folder(const std::string& uuid, std::optional<std::string> parent, int32_t order = 0,
                int64_t updatedAtMs = 100) {
    return Bookmark(uuid, "Folder " + uuid, "", std::nullopt, 50, updatedAtMs, true, std::move(parent),
                    order);
}

Bookmark bookmark(const std::string& uuid, const std::string& parent, int32_t order = 0,
                  int64_t updatedAtMs = 100) {
    return Bookmark(uuid, "Title " + uuid, "https://" + uuid + ".example/", std::nullopt, 50, updatedAtMs,
                    false, parent, order);
}

// The merge library as linked, with its answer changed after a whole merge: stands in for the
// library's own failures, which a healthy process cannot provoke.
struct AlteredLibrary {
    static inline bool failInside = false;
    static inline bool reportUnmerged = false;

    static ::dogear::MergeResult merge() {
        ::dogear::MergeResult result = ::dogear::linkedFunctions().merge();
        if (failInside) {
            // What the library answers when memory runs out inside it: nothing, not even a root.
            ::dogear::linkedFunctions().freeMergeResult(&result);
            return ::dogear::MergeResult{};
        }
        result.has_unmerged_nodes = reportUnmerged;
        return result;
    }
    static const ::dogear::Functions& functions() {
        static const ::dogear::Functions altered{::dogear::linkedFunctions().init,
                                                 ::dogear::linkedFunctions().addFolder,
                                                 ::dogear::linkedFunctions().addBookmark,
                                                 ::dogear::linkedFunctions().addDeletion,
                                                 &merge,
                                                 ::dogear::linkedFunctions().freeMergeResult};
        return altered;
    }
};

class BookmarksSynchronizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        client::setLogger(logger);
        platform::Time::instance()->setTimeSource([this] { return now; });
        device.host().bookmarks = {folder(kRoot, std::nullopt), folder(kBar, kRoot), bookmark("b1", kRoot, 1),
                                   bookmark("b2", kBar)};
    }
    void TearDown() override {
        platform::Time::instance()->setTimeSource({});
        client::setLogger(nullptr);
        AlteredLibrary::failInside = false;
        AlteredLibrary::reportUnmerged = false;
    }

    std::vector<std::string> onServer() {
        std::vector<std::string> uuids;
        for (const WireItem& item : server.state().items(LocalSyncServer::kProfileId, "bookmark"))
            uuids.push_back(item.uuid + (item.isDeleted ? " deleted" : ""));
        return uuids;
    }
    // Another device's bookmarks, already on the server.
    void onServerFromElsewhere(const std::vector<Bookmark>& bookmarks) {
        std::vector<WireItem> items;
        for (const Bookmark& each : bookmarks)
            items.push_back({each.uuid(), "bookmark", data::adapter::toJsonString(each)});
        server.state().appendItems(LocalSyncServer::kProfileId, items);
    }
    // Nothing of a failed run was kept: no offset, no snapshot, no sync time, the queue whole.
    void expectNothingStored(const std::vector<std::string>& queued) {
        EXPECT_EQ(device.offsets().bookmarksOffset(), std::nullopt);
        EXPECT_TRUE(device.snapshotUuids().empty());
        EXPECT_EQ(device.sdkSettings().latestBookmarksSyncTimeMs(), 0);
        EXPECT_EQ(device.deletions().getAll(), queued);
    }
    std::shared_ptr<merge::BookmarksMerger> alteredMerger() {
        return std::make_shared<merge::BookmarksMerger>(AlteredLibrary::functions());
    }

    LocalSyncServer server;
    BookmarksTestDevice device{server, LocalSyncServer::kDeviceId};
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
    int64_t now = 1'000;
};

// A first sync uploads the host's tree, stores it as the snapshot with the offset and the run's
// start time, and leaves the host's bookmarks as they were. A title too long to sync stays out.
TEST_F(BookmarksSynchronizerTest, AFirstSyncUploadsTheHostTreeAndStoresItsSnapshot) {
    Bookmark tooLong = bookmark("long", kRoot, 2);
    tooLong = Bookmark("long", std::string(8193, 'x'), tooLong.url(), std::nullopt, 50, 100, false, kRoot, 2);
    device.host().bookmarks.push_back(tooLong);
    const auto before = device.host().bookmarks;

    ASSERT_TRUE(device.sync());

    EXPECT_THAT(
        logger->messages(),
        ElementsAre("Starting synchronization for entity = bookmark...", "Pulling data from the server...",
                    "Getting data from a client...", "Merging...", "Applying changes on a client...",
                    "Pushing data to the server...", "New offset for bookmark is [g0p4].", "Cleaning up....",
                    "Synchronization completed!"));
    EXPECT_THAT(onServer(), UnorderedElementsAre(kRoot, kBar, "b1", "b2"));
    EXPECT_THAT(device.snapshotUuids(), UnorderedElementsAre(kRoot, kBar, "b1", "b2"));
    for (const auto& row : device.snapshot().getAll()) {
        const Bookmark* held = device.onHost(row.uuid());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(data::adapter::toBookmark(row.payload()), *held);
    }
    EXPECT_EQ(device.offsets().bookmarksOffset(), "g0p4");
    EXPECT_EQ(device.sdkSettings().latestBookmarksSyncTimeMs(), 1'000);
    EXPECT_EQ(device.host().bookmarks, before);
    EXPECT_EQ(device.performer().appliedCalls, 1);
}

// A run with nothing to pull, apply or push leaves the snapshot table alone and still moves the
// sync time on.
TEST_F(BookmarksSynchronizerTest, ARunThatChangesNothingLeavesTheSnapshotAloneAndStoresTheSyncTime) {
    ASSERT_TRUE(device.sync());
    now = 5'000;
    std::vector<std::string> statements;
    device.database().driver()->setStatementObserver([&](std::string_view sql) {
        if (sql.find("SynchedBookmarkEntity") != std::string_view::npos && !sql.starts_with("SELECT"))
            statements.emplace_back(sql);
    });

    ASSERT_TRUE(device.sync());

    EXPECT_TRUE(statements.empty()) << statements.front();
    EXPECT_EQ(server.journal().bodies(kPushRoute).size(), 1u);
    EXPECT_EQ(device.snapshotUuids().size(), 4u);
    EXPECT_EQ(device.sdkSettings().latestBookmarksSyncTimeMs(), 5'000);
}

// A run that pulled the host's own tree (put there by another device) has nothing to apply or
// push, yet its snapshot must be written: otherwise the next run takes the whole server tree
// for unknown and uploads every bookmark again.
TEST_F(BookmarksSynchronizerTest, APullThatChangesNothingStillWritesTheSnapshot) {
    onServerFromElsewhere(device.host().bookmarks);

    ASSERT_TRUE(device.sync());
    EXPECT_TRUE(server.journal().bodies(kPushRoute).empty());
    EXPECT_THAT(device.snapshotUuids(), UnorderedElementsAre(kRoot, kBar, "b1", "b2"));

    now = 5'000;
    ASSERT_TRUE(device.sync());
    EXPECT_TRUE(server.journal().bodies(kPushRoute).empty());
    EXPECT_EQ(onServer().size(), 4u);
}

// The limit counts UTF-16 code units, not bytes: many-byte characters fit up to the same count.
TEST_F(BookmarksSynchronizerTest, TextsUpTo8192Utf16UnitsSyncWhateverTheirBytes) {
    const auto repeated = [](const std::string& piece, size_t times) {
        std::string text;
        for (size_t i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const struct {
        const char* uuid;
        std::string title;
    } titles[] = {
        {"two-byte-fits", repeated("\xC3\xA9", 8192)},
        {"four-byte-fits", repeated("\xF0\x9F\x98\x80", 4096)},
        {"four-byte-too-long", repeated("\xF0\x9F\x98\x80", 4096) + "x"},
        {"ascii-too-long", repeated("x", 8193)},
    };
    for (const auto& each : titles)
        device.host().bookmarks.emplace_back(each.uuid, each.title, "https://a.example/", std::nullopt, 50,
                                             100, false, kRoot, 3);

    ASSERT_TRUE(device.sync());

    EXPECT_THAT(onServer(), UnorderedElementsAre(kRoot, kBar, "b1", "b2", "two-byte-fits", "four-byte-fits"));
}

// A host bookmark whose title is not well-formed UTF-8 syncs as its payload's writer mends it: it
// is the same bookmark as another device's copy of the mended title, so it takes that copy's id
// instead of being uploaded beside it.
TEST_F(BookmarksSynchronizerTest, AHostTitleOfMalformedTextMergesAsMended) {
    device.host().bookmarks.push_back(
        Bookmark("bad", "Bad \xff title", "https://bad.example/", std::nullopt, 50, 100, false, kRoot, 2));
    onServerFromElsewhere({folder(kRoot, std::nullopt), folder(kBar, kRoot), bookmark("b1", kRoot, 1),
                           bookmark("b2", kBar),
                           Bookmark("twin", "Bad \xef\xbf\xbd title", "https://bad.example/", std::nullopt,
                                    50, 100, false, kRoot, 2)});

    ASSERT_TRUE(device.sync());

    EXPECT_EQ(device.onHost("bad"), nullptr);
    EXPECT_NE(device.onHost("twin"), nullptr);
    EXPECT_THAT(onServer(), UnorderedElementsAre(kRoot, kBar, "b1", "b2", "twin"));
}

TEST_F(BookmarksSynchronizerTest, AnInvalidHostTreeFailsTheRunBeforeAnythingIsTouched) {
    const struct {
        const char* name;
        std::vector<Bookmark> host;
        const char* details;
        const char* cause;
    } cases[] = {
        {"no folder",
         {bookmark("b1", kRoot)},
         "source=[client], clientBookmarksCount=[1]",
         "Collection contains no folders, totalItemsCount=[1], foldersCount=[null]"},
        {"parent missing",
         {folder(kRoot, std::nullopt), bookmark("b1", "gone")},
         "source=[client], clientBookmarksCount=[2]",
         "Bookmark is not in a folder, bookmark=[<masked>]"},
    };
    device.deletions().insert({"queued"});
    for (const auto& each : cases) {
        device.host().bookmarks = each.host;
        try {
            device.sync();
            ADD_FAILURE() << each.name << ": the run went through";
        } catch (const BookmarksSynchronizer::InvalidTreeException& invalid) {
            EXPECT_EQ(
                invalid.toString(),
                std::string("com.kurno.sync.synchronization.impl.BookmarksSynchronizer.InvalidTreeException: "
                            "Bookmarks tree is invalid: [") +
                    each.details + "].")
                << each.name;
            EXPECT_EQ(std::string(invalid.cause().what()), each.cause) << each.name;
        }
        expectNothingStored({"queued"});
        EXPECT_EQ(device.performer().appliedCalls, 0) << each.name;
    }
    EXPECT_TRUE(server.journal().bodies(kPushRoute).empty());
    // An empty host list is a valid tree.
    device.host().bookmarks.clear();
    EXPECT_TRUE(device.sync());
}

// The server's tree cannot be repaired here: the run fails, the snapshot and offset are dropped
// and the next run pulls the server's log from its beginning.
TEST_F(BookmarksSynchronizerTest, AnInvalidServerTreeResetsTheSnapshotAndTheOffset) {
    device.host().bookmarks = {folder(kRoot, std::nullopt), folder(kBar, kRoot), bookmark("b1", kRoot, 1)};
    ASSERT_TRUE(device.sync());
    ASSERT_TRUE(device.offsets().bookmarksOffset());
    onServerFromElsewhere({folder("orphan", "nowhere"), bookmark("o1", "orphan")});
    now = 5'000;

    try {
        device.sync();
        ADD_FAILURE() << "the run went through";
    } catch (const BookmarksSynchronizer::InvalidTreeException& invalid) {
        EXPECT_EQ(std::string(invalid.what()),
                  "Bookmarks tree is invalid: [source=[server], serverItems: size=[2]; "
                  "lastSynchronizedStateItems: size=[3], folderUuids=[[" +
                      kRoot + ", " + kBar + "]]].");
        EXPECT_EQ(std::string(invalid.cause().what()), "Bookmark is not in a folder, bookmark=[<masked>]");
    }
    EXPECT_EQ(device.offsets().bookmarksOffset(), std::nullopt);
    EXPECT_TRUE(device.snapshotUuids().empty());
    EXPECT_EQ(device.sdkSettings().latestBookmarksSyncTimeMs(), 1'000);

    server.journal().clear();
    EXPECT_THROW(device.sync(), BookmarksSynchronizer::InvalidTreeException);
    const auto pulls = server.journal().bodies(kPullRoute);
    ASSERT_EQ(pulls.size(), 1u);
    EXPECT_NE(pulls[0].find("\"offset\":\"\""), std::string::npos) << pulls[0];
}

// The host refuses the actions: nothing is pushed and nothing stored; the queued deletions wait.
TEST_F(BookmarksSynchronizerTest, AHostThatRefusesTheActionsGetsNothingPushedOrStored) {
    onServerFromElsewhere({folder(kRoot, std::nullopt), bookmark("s1", kRoot, 3)});
    device.deletions().insert({"gone"});
    device.performer().refuseAll = true;
    const auto run = device.synchronizer();

    EXPECT_FALSE(run->performSync());

    EXPECT_EQ(logger->messages().back(), "Changes are not applied for " + run->toString() +
                                             ". Client returned [false] for performSyncActions() call.");
    EXPECT_TRUE(server.journal().bodies(kPushRoute).empty());
    expectNothingStored({"gone"});
    EXPECT_EQ(device.onHost("s1"), nullptr);
}

// A merge that failed inside the library leaves the run before the host, the server or the
// store see anything of it.
TEST_F(BookmarksSynchronizerTest, AMergeThatFailsInsideTheLibraryFailsTheRunWithNothingKept) {
    onServerFromElsewhere({folder(kRoot, std::nullopt), bookmark("s1", kRoot, 3)});
    device.deletions().insert({"gone"});
    AlteredLibrary::failInside = true;

    EXPECT_THROW(device.synchronizer(alteredMerger())->performSync(), merge::NullValueException);

    EXPECT_EQ(device.performer().appliedCalls, 0);
    EXPECT_TRUE(server.journal().bodies(kPushRoute).empty());
    expectNothingStored({"gone"});

    // The next merge is whole again.
    AlteredLibrary::failInside = false;
    EXPECT_TRUE(device.synchronizer(alteredMerger())->performSync());
    EXPECT_NE(device.onHost("s1"), nullptr);
}

TEST_F(BookmarksSynchronizerTest, UnmergedNodesAreLoggedWithoutTitlesAndTheRunGoesOn) {
    device.host().bookmarks = {folder(kRoot, std::nullopt), bookmark("b1", kRoot, 1)};
    onServerFromElsewhere({folder(kRoot, std::nullopt, 0, 70)});
    AlteredLibrary::reportUnmerged = true;

    EXPECT_TRUE(device.synchronizer(alteredMerger())->performSync());

    EXPECT_TRUE(logger->saw(LogLevel::ERROR, "Tree has unmerged nodes.Client=[ID=" + kRoot +
                                                 ",PARENT=null,IS_FOLDER=true,UPDATED=100, ID=b1,PARENT=" +
                                                 kRoot + ",IS_FOLDER=false,UPDATED=100].Server=[ID=" + kRoot +
                                                 ",PARENT=null,IS_FOLDER=true,UPDATED=70]."));
    EXPECT_FALSE(logger->anyMessageContains("Title b1"));
}

// The host reports another deletion while it applies a run's actions.
class ReportingHost final : public client::SyncActionsPerformer {
public:
    explicit ReportingHost(BookmarksTestDevice& device) : device_(device) {}
    bool applyAllowedHttpWebsitesActions(
        std::vector<data::synchronization::AllowedHttpWebsiteSyncAction>) override {
        return true;
    }
    bool applyAllowedPopupWebsitesActions(
        std::vector<data::synchronization::AllowedPopupWebsiteSyncAction>) override {
        return true;
    }
    bool applyBookmarkActions(std::vector<data::synchronization::BookmarkSyncAction> actions) override {
        device_.deletions().insert({"late"});
        return device_.performer().applyBookmarkActions(std::move(actions));
    }
    bool applyHistoryActions(std::vector<data::synchronization::HistorySyncAction>) override { return true; }
    bool applyPasswordActions(std::vector<data::synchronization::PasswordSyncAction>) override {
        return true;
    }

private:
    BookmarksTestDevice& device_;
};

// Deletions the host reported go to the server once and leave the queue when the run
// completes; one reported while the run was under way waits for the next run. A deletion of a
// bookmark the host still lists is not a deletion.
TEST_F(BookmarksSynchronizerTest, QueuedDeletionsArePushedOnceAndThoseReportedDuringTheRunWait) {
    ASSERT_TRUE(device.sync());
    device.deleteOnHost({"b2"});
    device.deletions().insert({"b1"});
    device.useActionsPerformer(std::make_shared<ReportingHost>(device));
    now = 5'000;

    ASSERT_TRUE(device.sync());

    EXPECT_THAT(onServer(),
                ElementsAre(::testing::_, ::testing::_, ::testing::_, ::testing::_, "b2 deleted"));
    EXPECT_NE(device.onHost("b1"), nullptr);
    EXPECT_EQ(device.deletions().getAll(), std::vector<std::string>{"late"});
    EXPECT_THAT(device.snapshotUuids(), UnorderedElementsAre(kRoot, kBar, "b1"));
}

// The host deletes a bookmark at the moment a run has read its tree and not yet merged it.
class DeletingAtMergeLogger final : public client::ClientLogger {
public:
    explicit DeletingAtMergeLogger(BookmarksTestDevice& device) : device_(device) {}
    bool shouldPrintLogs() const override { return true; }
    void onLogEvent(LogLevel, const std::string& message) override {
        if (message == "Merging..." && !deleted_) {
            deleted_ = true;
            device_.deleteOnHost({"b1"});
        }
    }

private:
    BookmarksTestDevice& device_;
    bool deleted_ = false;
};

// A deletion the host reports after the run read its tree, which still listed the bookmark, is
// no deletion for that run; it waits in the queue and the next run pushes it.
TEST_F(BookmarksSynchronizerTest, ADeletionReportedAfterTheTreeWasReadIsPushedByTheNextRun) {
    ASSERT_TRUE(device.sync());
    client::setLogger(std::make_shared<DeletingAtMergeLogger>(device));
    now = 5'000;

    ASSERT_TRUE(device.sync());
    client::setLogger(logger);
    EXPECT_EQ(device.deletions().getAll(), std::vector<std::string>{"b1"});
    EXPECT_EQ(device.onHost("b1"), nullptr);

    now = 9'000;
    ASSERT_TRUE(device.sync());
    EXPECT_THAT(onServer(), ::testing::Contains("b1 deleted"));
    EXPECT_TRUE(device.deletions().getAll().empty());
    EXPECT_EQ(device.onHost("b1"), nullptr);
    EXPECT_THAT(device.snapshotUuids(), UnorderedElementsAre(kRoot, kBar, "b2"));
}

// The desktop bar put into a folder by the host is taken back under the root, everywhere.
TEST_F(BookmarksSynchronizerTest, TheDesktopBarMovedIntoAFolderIsTakenBackUnderTheRoot) {
    device.host().bookmarks = {folder(kRoot, std::nullopt), folder("f", kRoot), folder(kBar, "f", 4),
                               bookmark("b2", kBar)};

    ASSERT_TRUE(device.sync());

    EXPECT_TRUE(logger->saw(LogLevel::WARNING, "Desktop bookmarks bar has been moved. Taking it back..."));
    const Bookmark back(kBar, "Folder " + kBar, "", std::nullopt, 50, 1'000, true, kRoot, 4);
    EXPECT_EQ(*device.onHost(kBar), back);
    EXPECT_EQ(device.onHost("b2")->parentFolderUuid(), kBar);
    const auto items = server.state().items(LocalSyncServer::kProfileId, "bookmark");
    const auto pushed =
        std::find_if(items.begin(), items.end(), [](const WireItem& item) { return item.uuid == kBar; });
    ASSERT_NE(pushed, items.end());
    EXPECT_EQ(data::adapter::toBookmark(pushed->payload), back);
    EXPECT_THAT(device.snapshotUuids(), ::testing::Contains(kBar));
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
