// Two devices of one profile keep their bookmarks in step through the reference server, each
// with its own database and its own host applying the engine's actions exactly as given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sync/client/log.h"
#include "sync/data/folder_ids.h"
#include "sync/platform/time.h"
#include "sync/synchronization/bookmarks/bookmark_tree_test_support.h"
#include "sync/synchronization/bookmarks/bookmarks_data_manager.h"
#include "sync/synchronization/bookmarks/bookmarks_test_support.h"
#include "testing/host/recording_logger.h"
#include "testing/server/fault_script.h"
#include "testing/server/server_protocol.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using sync::data::entity::Bookmark;
using testing::BookmarksTestDevice;
using testing::kBar;
using testing::kRoot;
using testing::LocalSyncServer;

class BookmarksTwoDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        client::setLogger(logger);
        platform::Time::instance()->setTimeSource([this] { return now; });
    }
    void TearDown() override {
        platform::Time::instance()->setTimeSource({});
        client::setLogger(nullptr);
    }

    // Time passes between everything a user or a sync does.
    int64_t tick() { return now += 1'000; }

    Bookmark folder(const std::string& uuid, const std::string& title, std::optional<std::string> parent,
                    int32_t order) {
        const int64_t at = tick();
        return Bookmark(uuid, title, "", std::nullopt, at, at, true, std::move(parent), order);
    }
    Bookmark bookmark(const std::string& uuid, const std::string& parent, int32_t order) {
        const int64_t at = tick();
        return Bookmark(uuid, "Title " + uuid, "https://" + uuid + ".example/",
                        "https://" + uuid + ".example/i", at, at, false, parent, order);
    }
    // The user changes a bookmark on one device: new values, a new change time.
    Bookmark changed(const Bookmark& before, std::string title, std::optional<std::string> parent,
                     int32_t order) {
        return Bookmark(before.uuid(), std::move(title), before.url(), before.iconUrl(), before.createdAtMs(),
                        tick(), before.isFolder(), std::move(parent), order);
    }

    void sync(BookmarksTestDevice& device) {
        tick();
        ASSERT_TRUE(device.sync());
    }
    // Each device syncs in turn, a few times over.
    void rounds(int count) {
        for (int i = 0; i < count; ++i) {
            sync(a);
            sync(b);
        }
    }

    // A holds the root and P, B the root alone, and both are in step.
    void startInStepWithOneBookmark() {
        a.host().bookmarks = {folder(kRoot, "Bookmarks", std::nullopt, 0), bookmark("P", kRoot, 0)};
        b.host().bookmarks = {folder(kRoot, "Bookmarks", std::nullopt, 0)};
        rounds(1);
    }

    // One run whose first push meets the fault; answers the run's result.
    bool syncWithPushFault(BookmarksTestDevice& device, const ::kurno::testing::server::Fault& fault) {
        const auto push = ::kurno::testing::server::kPushPath;
        server.faults().add(push, server.faults().calls(push) + 1, fault);
        tick();
        const bool synced = device.sync();
        server.faults().clear();
        return synced;
    }

    // The item is gone from both hosts, and one more round leaves both trees equal, holding
    // exactly the remaining items.
    void expectGoneFromBothAndInStep(const std::string& uuid, const std::set<std::string>& remaining) {
        EXPECT_EQ(a.onHost(uuid), nullptr);
        EXPECT_EQ(b.onHost(uuid), nullptr);
        rounds(1);
        EXPECT_EQ(a.treeShape(), b.treeShape());
        EXPECT_EQ(uuidsOn(a), remaining);
    }

    std::set<std::string> uuidsOn(const BookmarksTestDevice& device) const {
        std::set<std::string> uuids;
        for (const Bookmark& each : device.host().bookmarks)
            uuids.insert(each.uuid());
        return uuids;
    }

    LocalSyncServer server;
    BookmarksTestDevice a{server, "device-A"};
    BookmarksTestDevice b{server, "device-B"};
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
    int64_t now = 1'000'000;
};

TEST_F(BookmarksTwoDevicesTest, EditsOnBothSidesMeetAndNothingButTheDeletedIsLost) {
    // A has a tree of its own; B starts with the root and the bar every browser has, and one
    // bookmark.
    a.host().bookmarks = {folder(kRoot, "Bookmarks", std::nullopt, 0),
                          folder(kBar, "Bookmarks bar", kRoot, 0),
                          folder("F", "Work", kRoot, 1),
                          bookmark("f1", "F", 0),
                          bookmark("f2", "F", 1),
                          folder("G", "Reading", kRoot, 2),
                          folder("H", "Later", "G", 0),
                          bookmark("P", kRoot, 3),
                          bookmark("Q", kBar, 0)};
    b.host().bookmarks = {folder(kRoot, "Bookmarks", std::nullopt, 0),
                          folder(kBar, "Bookmarks bar", kRoot, 0), bookmark("Z", kBar, 1)};
    rounds(2);
    ASSERT_EQ(a.treeShape(), b.treeShape());
    EXPECT_EQ(uuidsOn(a), (std::set<std::string>{kRoot, kBar, "F", "f1", "f2", "G", "H", "P", "Q", "Z"}));

    // At the same time: A renames P and deletes the folder F with its bookmarks; B moves Q into
    // G and adds Y into F.
    a.editOnHost(changed(*a.onHost("P"), "P renamed", kRoot, 3));
    a.deleteOnHost({"F", "f1", "f2"});
    b.editOnHost(changed(*b.onHost("Q"), "Title Q", "G", 5));
    b.host().bookmarks.push_back(bookmark("Y", "F", 2));
    rounds(2);

    ASSERT_EQ(a.treeShape(), b.treeShape());
    EXPECT_EQ(uuidsOn(a), (std::set<std::string>{kRoot, kBar, "G", "H", "P", "Q", "Z", "Y"}));
    EXPECT_EQ(a.onHost("P")->title(), "P renamed");
    EXPECT_EQ(a.onHost("Q")->parentFolderUuid(), "G");
    // Y outlives its folder, in the folder's nearest surviving ancestor.
    EXPECT_EQ(a.onHost("Y")->parentFolderUuid(), kRoot);

    // Later B moves the renamed P into H: the rename stays, the move arrives.
    b.editOnHost(changed(*b.onHost("P"), b.onHost("P")->title(), "H", 1));
    rounds(2);
    ASSERT_EQ(a.treeShape(), b.treeShape());
    EXPECT_EQ(a.onHost("P")->title(), "P renamed");
    EXPECT_EQ(a.onHost("P")->parentFolderUuid(), "H");

    // In step, further syncs change nothing anywhere: no ping-pong.
    const size_t pushes = server.journal().bodies("/profile_sync_post").size();
    const auto shape = a.treeShape();
    rounds(2);
    EXPECT_EQ(server.journal().bodies("/profile_sync_post").size(), pushes);
    EXPECT_EQ(a.treeShape(), shape);
    EXPECT_EQ(b.treeShape(), shape);
    EXPECT_FALSE(logger->anyMessageContains("Title "));
}

// B syncs only after A created a bookmark and deleted it again: B's pull holds both versions,
// and the later deletion must win.
TEST_F(BookmarksTwoDevicesTest, ABookmarkCreatedAndDeletedWhileTheOtherWasAwayNeverReachesIt) {
    startInStepWithOneBookmark();

    a.host().bookmarks.push_back(bookmark("X", kRoot, 1));
    a.host().bookmarks.push_back(folder("XF", "Short-lived", kRoot, 2));
    sync(a);
    a.deleteOnHost({"X", "XF"});
    sync(a);
    sync(b);

    EXPECT_EQ(b.onHost("X"), nullptr);
    EXPECT_EQ(b.onHost("XF"), nullptr);
    rounds(1);
    EXPECT_EQ(a.treeShape(), b.treeShape());
    EXPECT_EQ(uuidsOn(b), (std::set<std::string>{kRoot, "P"}));
}

// A's push reaches the server but its reply is lost, so A does not know the server has X. A
// then deletes X: the X that comes back in A's next pull is the version A itself sent, and the
// deletion must win over it, on both devices.
TEST_F(BookmarksTwoDevicesTest, ABookmarkDeletedAfterItsPushLostTheReplyStaysDeleted) {
    startInStepWithOneBookmark();

    a.host().bookmarks.push_back(bookmark("X", kRoot, 1));
    ASSERT_FALSE(syncWithPushFault(a, ::kurno::testing::server::Fault::truncatedReply(5)));
    a.deleteOnHost({"X"});
    sync(a);
    sync(b);

    expectGoneFromBothAndInStep("X", {kRoot, "P"});
}

// The host applies a run's bookmark actions, and the process dies before the engine hears
// back: the engine stores nothing more of that run.
class HostDyingOnceAfterItApplied final : public client::SyncActionsPerformer {
public:
    explicit HostDyingOnceAfterItApplied(BookmarksTestDevice& device) : device_(device) {}
    bool applyAllowedHttpWebsitesActions(
        std::vector<sync::data::synchronization::AllowedHttpWebsiteSyncAction>) override {
        return true;
    }
    bool applyAllowedPopupWebsitesActions(
        std::vector<sync::data::synchronization::AllowedPopupWebsiteSyncAction>) override {
        return true;
    }
    bool applyBookmarkActions(std::vector<sync::data::synchronization::BookmarkSyncAction> actions) override {
        const bool applied = device_.performer().applyBookmarkActions(std::move(actions));
        if (died_) return applied;
        died_ = true;
        throw std::runtime_error("the process died");
    }
    bool applyHistoryActions(std::vector<sync::data::synchronization::HistorySyncAction>) override {
        return true;
    }
    bool applyPasswordActions(std::vector<sync::data::synchronization::PasswordSyncAction>) override {
        return true;
    }

private:
    BookmarksTestDevice& device_;
    bool died_ = false;
};

struct RunCutShort {
    const char* name;
    bool hostDiesAfterItApplied;  // otherwise the run's push fails
};

void PrintTo(const RunCutShort& row, std::ostream* out) {
    *out << row.name;
}

class BookmarkReceivedInARunCutShortTest : public BookmarksTwoDevicesTest,
                                           public ::testing::WithParamInterface<RunCutShort> {
protected:
    // B adds X and syncs; A adds Y, and its next run, which brings X to A's host, is cut short as
    // the row says.
    void receiveXFromBInARunOfACutShort() {
        startInStepWithOneBookmark();
        b.host().bookmarks.push_back(bookmark("X", kRoot, 1));
        sync(b);
        a.host().bookmarks.push_back(bookmark("Y", kRoot, 2));
        if (GetParam().hostDiesAfterItApplied) {
            a.useActionsPerformer(std::make_shared<HostDyingOnceAfterItApplied>(a));
            tick();
            EXPECT_THROW(a.sync(), std::runtime_error);
        } else {
            ASSERT_FALSE(
                syncWithPushFault(a, ::kurno::testing::server::Fault::errorCode(500, "INTERNAL_ERROR")));
        }
        ASSERT_NE(a.onHost("X"), nullptr);
    }
};

// A's run is cut short after its host applied X, which B created: A stored neither its snapshot
// nor its sync time. B then deletes X; what A merely received is no change of A's own, and the deletion must
// win on both devices.
TEST_P(BookmarkReceivedInARunCutShortTest, StaysDeletedWhenTheOtherDeletesIt) {
    receiveXFromBInARunOfACutShort();
    b.deleteOnHost({"X"});
    sync(b);
    sync(a);
    sync(b);

    expectGoneFromBothAndInStep("X", {kRoot, "P", "Y"});
}

// The same run cut short, and then A's own user deletes X: A's host had X from B, so the version
// A pulls again is one its host had when the user deleted it, and the deletion wins on both
// devices.
TEST_P(BookmarkReceivedInARunCutShortTest, StaysDeletedWhenItsUserDeletesIt) {
    receiveXFromBInARunOfACutShort();
    a.deleteOnHost({"X"});
    sync(a);
    sync(b);

    expectGoneFromBothAndInStep("X", {kRoot, "P", "Y"});
}

INSTANTIATE_TEST_SUITE_P(Cut, BookmarkReceivedInARunCutShortTest,
                         ::testing::Values(RunCutShort{"AtItsPush", false},
                                           RunCutShort{"AsItsHostApplied", true}),
                         [](const auto& row) { return std::string(row.param.name); });

// What the engine does to a device whose offset the server no longer knows: it clears the
// device's bookmark sync state, and the next run starts over from the beginning of the log.
void resetBookmarksScope(BookmarksTestDevice& device) {
    data::BookmarksDataManager(
        std::make_shared<sync::data::repository::bookmarks::DeletedBookmarksRepository>(device.deletions()),
        std::make_shared<sync::data::repository::internal::OffsetRepository>(device.offsets()),
        std::make_shared<sync::data::repository::internal::SdkSettingsRepository>(device.sdkSettings()),
        std::make_shared<sync::data::repository::bookmarks::SynchedBookmarksRepository>(device.snapshot()))
        .clearData();
}

struct DeletionAfterAReset {
    const char* name;
    bool deletedByTheResetDevice;
};

void PrintTo(const DeletionAfterAReset& row, std::ostream* out) {
    *out << row.name;
}

class BookmarkDeletedAfterAResetTest : public BookmarksTwoDevicesTest,
                                       public ::testing::WithParamInterface<DeletionAfterAReset> {};

// A's bookmark scope is reset, and P is deleted before any run of A gets through again. P is the
// version A's host had already applied before the reset: on whichever device the deletion is
// made, it is no change of either side that could bring P back, and the deletion wins on both.
TEST_P(BookmarkDeletedAfterAResetTest, StaysDeletedOnBothDevices) {
    startInStepWithOneBookmark();
    ASSERT_NE(b.onHost("P"), nullptr);

    resetBookmarksScope(a);
    BookmarksTestDevice& deleting = GetParam().deletedByTheResetDevice ? a : b;
    BookmarksTestDevice& other = GetParam().deletedByTheResetDevice ? b : a;
    deleting.deleteOnHost({"P"});
    sync(deleting);
    sync(other);

    expectGoneFromBothAndInStep("P", {kRoot});
}

INSTANTIATE_TEST_SUITE_P(Deleting, BookmarkDeletedAfterAResetTest,
                         ::testing::Values(DeletionAfterAReset{"OnTheResetDevice", true},
                                           DeletionAfterAReset{"OnTheOtherDevice", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// When the user deletes a bookmark the last time, after deleting it once and undoing that (the
// host brings it back under the same uuid and reports nothing).
enum class DeletedAgain { BeforeTheRun, RightAfterTheRunReadTheTree, WhileTheRunApplies };

struct DeletionAfterAnUndo {
    const char* name;
    DeletedAgain when;
};

void PrintTo(const DeletionAfterAnUndo& row, std::ostream* out) {
    *out << row.name;
}

class BookmarkDeletedAgainAfterAnUndoTest : public BookmarksTwoDevicesTest,
                                            public ::testing::WithParamInterface<DeletionAfterAnUndo> {};

// The last deletion reports a uuid the queue already held: it is the user's last word, whatever
// the run did with the earlier report, and P ends deleted on both devices and on the server.
TEST_P(BookmarkDeletedAgainAfterAnUndoTest, StaysDeletedOnBothDevices) {
    startInStepWithOneBookmark();
    ASSERT_NE(b.onHost("P"), nullptr);
    const Bookmark p = *a.onHost("P");
    a.deleteOnHost({"P"});
    a.host().bookmarks.push_back(p);

    const auto deleteAgainOnce = [this] {
        return [this, done = false]() mutable {
            if (!std::exchange(done, true)) a.deleteOnHost({"P"});
        };
    };
    switch (GetParam().when) {
        case DeletedAgain::BeforeTheRun:
            a.deleteOnHost({"P"});
            break;
        case DeletedAgain::RightAfterTheRunReadTheTree:
            a.host().afterRead = deleteAgainOnce();
            break;
        case DeletedAgain::WhileTheRunApplies:
            a.performer().whileApplying = deleteAgainOnce();
            break;
    }
    sync(a);
    a.host().afterRead = nullptr;
    a.performer().whileApplying = nullptr;
    ASSERT_EQ(a.onHost("P"), nullptr);
    sync(a);
    sync(b);

    expectGoneFromBothAndInStep("P", {kRoot});
}

INSTANTIATE_TEST_SUITE_P(Moments, BookmarkDeletedAgainAfterAnUndoTest,
                         ::testing::Values(DeletionAfterAnUndo{"BeforeTheRun", DeletedAgain::BeforeTheRun},
                                           DeletionAfterAnUndo{"RightAfterTheRunReadTheTree",
                                                               DeletedAgain::RightAfterTheRunReadTheTree},
                                           DeletionAfterAnUndo{"WhileTheRunApplies",
                                                               DeletedAgain::WhileTheRunApplies}),
                         [](const auto& row) { return std::string(row.param.name); });

// What the user does to X on A, before A deletes it.
enum class ChangeToX { Added, Renamed, Moved };

struct ChangeThenDeletion {
    const char* name;
    ChangeToX change;
    // The change is made while a run of A is under way, after it began and before it reads the
    // tree; otherwise before that run.
    bool whileTheRunIsUnderWay;
};

void PrintTo(const ChangeThenDeletion& row, std::ostream* out) {
    *out << row.name;
}

class BookmarkChangedThenDeletedTest : public BookmarksTwoDevicesTest,
                                       public ::testing::WithParamInterface<ChangeThenDeletion> {
protected:
    void change(ChangeToX what) {
        switch (what) {
            case ChangeToX::Added:
                a.host().bookmarks.push_back(bookmark("X", kRoot, 1));
                break;
            case ChangeToX::Renamed:
                a.editOnHost(changed(*a.onHost("X"), "X renamed", kRoot, 1));
                break;
            case ChangeToX::Moved:
                a.editOnHost(changed(*a.onHost("X"), a.onHost("X")->title(), "F", 0));
                break;
        }
    }
    // Both devices in step over F (and X, unless the change adds it); then the row's change,
    // made now or once the next run of A has begun, before it reads the tree.
    void startInStepThenChangeX() {
        a.host().bookmarks = {folder(kRoot, "Bookmarks", std::nullopt, 0), folder("F", "Work", kRoot, 0)};
        if (GetParam().change != ChangeToX::Added) a.host().bookmarks.push_back(bookmark("X", kRoot, 1));
        rounds(1);
        if (GetParam().whileTheRunIsUnderWay) {
            a.host().beforeRead = [this, done = false]() mutable {
                if (!std::exchange(done, true)) change(GetParam().change);
            };
        } else {
            change(GetParam().change);
        }
    }
};

// A's run pushes X as the user changed it; the version on the server is then A's own, newer than
// the start of that run. A deletion made after it is the user's last word: X ends deleted on
// both devices, whenever the change before it was made.
TEST_P(BookmarkChangedThenDeletedTest, StaysDeletedOnBothDevices) {
    startInStepThenChangeX();
    sync(a);
    a.host().beforeRead = nullptr;
    ASSERT_NE(a.onHost("X"), nullptr);
    sync(b);
    ASSERT_NE(b.onHost("X"), nullptr);

    a.deleteOnHost({"X"});
    sync(a);
    sync(b);

    expectGoneFromBothAndInStep("X", {kRoot, "F"});
}

const auto kChangesThenDeletion =
    ::testing::Values(ChangeThenDeletion{"AddedBeforeTheRun", ChangeToX::Added, false},
                      ChangeThenDeletion{"AddedWhileTheRunIsUnderWay", ChangeToX::Added, true},
                      ChangeThenDeletion{"RenamedBeforeTheRun", ChangeToX::Renamed, false},
                      ChangeThenDeletion{"RenamedWhileTheRunIsUnderWay", ChangeToX::Renamed, true},
                      ChangeThenDeletion{"MovedBeforeTheRun", ChangeToX::Moved, false},
                      ChangeThenDeletion{"MovedWhileTheRunIsUnderWay", ChangeToX::Moved, true});

INSTANTIATE_TEST_SUITE_P(Changes, BookmarkChangedThenDeletedTest, kChangesThenDeletion,
                         [](const auto& row) { return std::string(row.param.name); });

class BookmarkChangedThenDeletedAfterThePushLostItsReplyTest : public BookmarkChangedThenDeletedTest {};

// A's run pushes X as the user changed it, and the server takes it but its reply is lost: A
// stores nothing of that run, and its next pull brings X back as A itself sent it, newer than the
// start of the run when the change was made while it was under way. A deletion made after that
// push is the user's last word: X ends deleted on both devices, whenever the change was made.
TEST_P(BookmarkChangedThenDeletedAfterThePushLostItsReplyTest, StaysDeletedOnBothDevices) {
    startInStepThenChangeX();
    ASSERT_FALSE(syncWithPushFault(a, ::kurno::testing::server::Fault::truncatedReply(5)));
    a.host().beforeRead = nullptr;
    ASSERT_NE(a.onHost("X"), nullptr);

    a.deleteOnHost({"X"});
    sync(a);
    sync(b);

    expectGoneFromBothAndInStep("X", {kRoot, "F"});
}

INSTANTIATE_TEST_SUITE_P(Changes, BookmarkChangedThenDeletedAfterThePushLostItsReplyTest,
                         kChangesThenDeletion, [](const auto& row) { return std::string(row.param.name); });

// How the push of a run of A fails.
enum class PushFailure {
    ReplyLost,  // the server takes it, its reply never arrives
    Refused,    // B pushed first, and the server refuses A's push for its stale offset
};

struct OtherDevicesEditDuringAFailedRun {
    const char* name;
    // A's user renames X once the run has begun, after B's edit of Y; otherwise before the run.
    bool xRenamedWhileTheRunIsUnderWay;
    PushFailure failure;
};

void PrintTo(const OtherDevicesEditDuringAFailedRun& row, std::ostream* out) {
    *out << row.name;
}

class BookmarkEditedOnBDuringAFailedRunOfATest
    : public BookmarksTwoDevicesTest,
      public ::testing::WithParamInterface<OtherDevicesEditDuringAFailedRun> {};

// While a run of A is under way, B's user edits Y (and A's user may rename X); the run's push
// fails. A's user then deletes Y. The Y that A's next pull brings is B's edit, which A never
// pushed: an item changed on the server and deleted here comes back, on both devices, as B
// edited it, whenever X was renamed and however the push failed.
TEST_P(BookmarkEditedOnBDuringAFailedRunOfATest, BringsBsEditOfYBackOnBothDevices) {
    a.host().bookmarks = {folder(kRoot, "Bookmarks", std::nullopt, 0), bookmark("X", kRoot, 0),
                          bookmark("Y", kRoot, 1)};
    rounds(1);
    ASSERT_NE(b.onHost("Y"), nullptr);

    const OtherDevicesEditDuringAFailedRun& row = GetParam();
    const auto renameX = [this] { a.editOnHost(changed(*a.onHost("X"), "X renamed", kRoot, 0)); };
    if (!row.xRenamedWhileTheRunIsUnderWay) renameX();
    a.host().beforeRead = [&, done = false]() mutable {
        if (std::exchange(done, true)) return;
        b.editOnHost(changed(*b.onHost("Y"), "Y edited on B", kRoot, 1));
        if (row.failure == PushFailure::Refused) sync(b);
        if (row.xRenamedWhileTheRunIsUnderWay) renameX();
    };
    if (row.failure == PushFailure::ReplyLost) {
        ASSERT_FALSE(syncWithPushFault(a, ::kurno::testing::server::Fault::truncatedReply(5)));
        sync(b);
    } else {
        tick();
        ASSERT_FALSE(a.sync());
        ASSERT_TRUE(logger->anyMessageContains("Synchronization conflict occurred"));
    }
    a.host().beforeRead = nullptr;
    // A keeps the version it sent of the rename made during the run only when the server took it.
    const bool serverTookARenameMadeDuringTheRun =
        row.xRenamedWhileTheRunIsUnderWay && row.failure == PushFailure::ReplyLost;
    EXPECT_EQ(a.sdkSettings().bookmarkVersionsPushed().size(), serverTookARenameMadeDuringTheRun ? 1u : 0u);

    a.deleteOnHost({"Y"});
    sync(a);
    sync(b);

    ASSERT_NE(a.onHost("Y"), nullptr);
    EXPECT_EQ(a.onHost("Y")->title(), "Y edited on B");
    ASSERT_NE(b.onHost("Y"), nullptr);
    EXPECT_EQ(b.onHost("Y")->title(), "Y edited on B");
    EXPECT_EQ(b.onHost("X")->title(), "X renamed");
    rounds(1);
    EXPECT_EQ(a.treeShape(), b.treeShape());
    EXPECT_EQ(uuidsOn(a), (std::set<std::string>{kRoot, "X", "Y"}));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, BookmarkEditedOnBDuringAFailedRunOfATest,
    ::testing::Values(
        OtherDevicesEditDuringAFailedRun{"XRenamedBeforeTheRunReplyLost", false, PushFailure::ReplyLost},
        OtherDevicesEditDuringAFailedRun{"XRenamedWhileTheRunIsUnderWayReplyLost", true,
                                         PushFailure::ReplyLost},
        OtherDevicesEditDuringAFailedRun{"XRenamedBeforeTheRunRefused", false, PushFailure::Refused},
        OtherDevicesEditDuringAFailedRun{"XRenamedWhileTheRunIsUnderWayRefused", true, PushFailure::Refused}),
    [](const auto& row) { return std::string(row.param.name); });

// A folder one device removes while the other fills it. B holds F as A made it; then one side
// removes F while the other puts new items into it.
enum class FolderChange { RemovedOnBWhileAFillsIt, FilledOnBWhileARemovesIt };

struct FolderChangedDuringARun {
    const char* name;
    FolderChange change;
    // B's user makes B's change right after B's run read the tree; otherwise before that run.
    bool rightAfterTheRunReadTheTree;
};

void PrintTo(const FolderChangedDuringARun& row, std::ostream* out) {
    *out << row.name;
}

class FolderChangedDuringARunTest : public BookmarksTwoDevicesTest,
                                    public ::testing::WithParamInterface<FolderChangedDuringARun> {
protected:
    // A's new items inside F: a folder G holding X, and Y.
    void fillOnA() {
        a.host().bookmarks.push_back(folder("G", "Inner", "F", 0));
        a.host().bookmarks.push_back(bookmark("X", "G", 0));
        a.host().bookmarks.push_back(bookmark("Y", "F", 1));
    }
    void changeOnB(FolderChange change) {
        if (change == FolderChange::RemovedOnBWhileAFillsIt) {
            b.deleteOnHost({"F"});
        } else {
            b.host().bookmarks.push_back(bookmark("Z", "F", 0));
        }
    }

    // Every item but a root lies in a folder the host holds.
    static void expectEveryItemInAFolder(const BookmarksTestDevice& device) {
        std::set<std::string> folders;
        for (const Bookmark& each : device.host().bookmarks) {
            if (each.isFolder()) folders.insert(each.uuid());
        }
        for (const Bookmark& each : device.host().bookmarks) {
            if (!each.parentFolderUuid()) continue;
            EXPECT_TRUE(folders.contains(*each.parentFolderUuid())) << each.uuid() << " has no folder";
        }
    }

    bool deletedOnServer(const std::string& uuid) {
        bool deleted = false;
        for (const auto& item : server.state().items(LocalSyncServer::kProfileId, "bookmark")) {
            if (item.uuid == uuid) deleted = item.isDeleted;
        }
        return deleted;
    }
};

// The removal of F is the last word on F whenever it is made: F ends removed on both devices and
// on the server, what the other device put into it is kept or removed by the same rules as for a
// removal made before the run, no host ever holds an item outside every folder, and every later
// run gets through.
TEST_P(FolderChangedDuringARunTest, EndsAsWhenTheChangeCameBeforeTheRun) {
    a.host().bookmarks = {folder(kRoot, "Bookmarks", std::nullopt, 0), folder("F", "Work", kRoot, 0)};
    rounds(1);
    ASSERT_NE(b.onHost("F"), nullptr);

    const FolderChange change = GetParam().change;
    if (change == FolderChange::RemovedOnBWhileAFillsIt) {
        fillOnA();
    } else {
        a.deleteOnHost({"F"});
    }
    sync(a);
    if (GetParam().rightAfterTheRunReadTheTree) {
        b.host().afterRead = [this, change, done = false]() mutable {
            if (!std::exchange(done, true)) changeOnB(change);
        };
    } else {
        changeOnB(change);
    }
    tick();
    b.sync();
    b.host().afterRead = nullptr;
    expectEveryItemInAFolder(b);

    rounds(2);
    expectEveryItemInAFolder(a);
    expectEveryItemInAFolder(b);
    EXPECT_EQ(a.treeShape(), b.treeShape());
    EXPECT_EQ(b.onHost("F"), nullptr);
    EXPECT_TRUE(deletedOnServer("F"));
    const std::set<std::string> remaining = change == FolderChange::RemovedOnBWhileAFillsIt
                                                ? std::set<std::string>{kRoot, "G", "X", "Y"}
                                                : std::set<std::string>{kRoot, "Z"};
    EXPECT_EQ(uuidsOn(b), remaining);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FolderChangedDuringARunTest,
    ::testing::Values(
        FolderChangedDuringARun{"RemovedBeforeTheRun", FolderChange::RemovedOnBWhileAFillsIt, false},
        FolderChangedDuringARun{"RemovedRightAfterTheRunReadTheTree", FolderChange::RemovedOnBWhileAFillsIt,
                                true},
        FolderChangedDuringARun{"FilledBeforeTheRun", FolderChange::FilledOnBWhileARemovesIt, false},
        FolderChangedDuringARun{"FilledRightAfterTheRunReadTheTree", FolderChange::FilledOnBWhileARemovesIt,
                                true}),
    [](const auto& row) { return std::string(row.param.name); });

// What B does while A's user adds X into F during a run of A and then deletes X.
enum class MeanwhileOnB {
    Nothing,
    // B's user removes F before B hears of X: B's merge keeps X, which B never had, and moves it
    // out of F, keeping X's time.
    RemovesF,
    // B's user moves X out of F: a change of B's own, newer than A's deletion.
    MovesXOutOfF,
};

struct DeletionOfABookmarkAddedDuringARun {
    const char* name;
    // A's user deletes F together with X; otherwise X alone.
    bool withItsFolder;
    // The deletion is made while that run cleans up; otherwise once the run is over.
    bool whileTheRunCleansUp;
    MeanwhileOnB onB;
    // The server takes that run's push and its reply is lost: A stores nothing of the run.
    bool pushLosesItsReply = false;
};

void PrintTo(const DeletionOfABookmarkAddedDuringARun& row, std::ostream* out) {
    *out << row.name;
}

class BookmarkAddedWhileARunReadsTheHostThenDeletedTest
    : public BookmarksTwoDevicesTest,
      public ::testing::WithParamInterface<DeletionOfABookmarkAddedDuringARun> {
protected:
    // Both devices in step over F, which B made; then A's user adds X into F as a run of A reads
    // the host, and deletes it as the row says. The run pushes X with a time later than its own
    // start, the sync time it stores.
    void addXDuringARunOfAThenDeleteIt() {
        b.host().bookmarks = {folder(kRoot, "Bookmarks", std::nullopt, 0), folder("F", "Work", kRoot, 0)};
        a.host().bookmarks = {folder(kRoot, "Bookmarks", std::nullopt, 0)};
        rounds(1);
        sync(a);
        ASSERT_NE(a.onHost("F"), nullptr);

        const std::vector<std::string> deleted =
            GetParam().withItsFolder ? std::vector<std::string>{"X", "F"} : std::vector<std::string>{"X"};
        a.host().beforeRead = [this, done = false]() mutable {
            if (!std::exchange(done, true)) a.host().bookmarks.push_back(bookmark("X", "F", 0));
        };
        if (GetParam().whileTheRunCleansUp) {
            logger->whileLogging = [this, deleted, done = false](const std::string& message) mutable {
                if (message == "Cleaning up...." && !std::exchange(done, true)) a.deleteOnHost(deleted);
            };
        }
        if (GetParam().pushLosesItsReply) {
            ASSERT_FALSE(syncWithPushFault(a, ::kurno::testing::server::Fault::truncatedReply(5)));
        } else {
            sync(a);
        }
        a.host().beforeRead = nullptr;
        logger->whileLogging = nullptr;
        if (!GetParam().whileTheRunCleansUp) a.deleteOnHost(deleted);
        ASSERT_EQ(a.onHost("X"), nullptr);
    }

    void meanwhileOnB(MeanwhileOnB change) {
        switch (change) {
            case MeanwhileOnB::Nothing:
                sync(b);
                break;
            case MeanwhileOnB::RemovesF:
                b.deleteOnHost({"F"});
                sync(b);
                ASSERT_NE(b.onHost("X"), nullptr);
                EXPECT_EQ(b.onHost("X")->parentFolderUuid(), kRoot);
                break;
            case MeanwhileOnB::MovesXOutOfF:
                sync(b);
                ASSERT_NE(b.onHost("X"), nullptr);
                b.editOnHost(changed(*b.onHost("X"), b.onHost("X")->title(), kRoot, 1));
                sync(b);
                break;
        }
    }
};

// The deletion is A's user's last word on X unless B's user changed X since: a merge that only
// moved X out of a folder it removed keeps X's time, which is no change made after the deletion,
// and X ends deleted on both devices and on the server whenever A's user deleted it, also when
// A stored nothing of the run that pushed X.
TEST_P(BookmarkAddedWhileARunReadsTheHostThenDeletedTest, StaysDeletedUnlessTheOtherUserMovedIt) {
    addXDuringARunOfAThenDeleteIt();
    const DeletionOfABookmarkAddedDuringARun& row = GetParam();
    meanwhileOnB(row.onB);
    sync(a);
    sync(b);

    const bool fRemoved = row.withItsFolder || row.onB == MeanwhileOnB::RemovesF;
    if (row.onB == MeanwhileOnB::MovesXOutOfF) {
        ASSERT_NE(a.onHost("X"), nullptr);
        EXPECT_EQ(a.onHost("X")->parentFolderUuid(), kRoot);
        rounds(1);
        EXPECT_EQ(a.treeShape(), b.treeShape());
        const std::set<std::string> remaining =
            fRemoved ? std::set<std::string>{kRoot, "X"} : std::set<std::string>{kRoot, "F", "X"};
        EXPECT_EQ(uuidsOn(b), remaining);
        return;
    }
    expectGoneFromBothAndInStep("X",
                                fRemoved ? std::set<std::string>{kRoot} : std::set<std::string>{kRoot, "F"});
}

INSTANTIATE_TEST_SUITE_P(
    Deletions, BookmarkAddedWhileARunReadsTheHostThenDeletedTest,
    ::testing::Values(
        DeletionOfABookmarkAddedDuringARun{"WithItsFolderWhileTheRunCleansUpFRemovedOnB", true, true,
                                           MeanwhileOnB::RemovesF},
        DeletionOfABookmarkAddedDuringARun{"AloneWhileTheRunCleansUpFRemovedOnB", false, true,
                                           MeanwhileOnB::RemovesF},
        DeletionOfABookmarkAddedDuringARun{"WithItsFolderAfterTheRunFRemovedOnB", true, false,
                                           MeanwhileOnB::RemovesF},
        DeletionOfABookmarkAddedDuringARun{"AloneAfterTheRunFRemovedOnB", false, false,
                                           MeanwhileOnB::RemovesF},
        DeletionOfABookmarkAddedDuringARun{"WithItsFolderAfterTheRunWhosePushLostItsReplyFRemovedOnB", true,
                                           false, MeanwhileOnB::RemovesF, true},
        DeletionOfABookmarkAddedDuringARun{"AloneAfterTheRunWhosePushLostItsReplyXMovedOnB", false, false,
                                           MeanwhileOnB::MovesXOutOfF, true},
        DeletionOfABookmarkAddedDuringARun{"WithItsFolderWhileTheRunCleansUp", true, true,
                                           MeanwhileOnB::Nothing},
        DeletionOfABookmarkAddedDuringARun{"AloneWhileTheRunCleansUp", false, true, MeanwhileOnB::Nothing},
        DeletionOfABookmarkAddedDuringARun{"WithItsFolderWhileTheRunCleansUpXMovedOnB", true, true,
                                           MeanwhileOnB::MovesXOutOfF},
        DeletionOfABookmarkAddedDuringARun{"AloneAfterTheRunXMovedOnB", false, false,
                                           MeanwhileOnB::MovesXOutOfF}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
