/*
 * Tests BookmarksMerger against a recording fake of the merge library's six functions and, in the
 * last two tests, against the linked library. The fixture resets the fake's shared static state
 * and pins the clock to kNow before each test, so each logged age is kNow minus the item's update
 * time. Most tests compare the exact call log: init, the local nodes, the remote nodes, local then
 * remote deletions, merge, free. Other tests shape the fake's answer to check conversion into
 * MergedNode trees, rejection of broken results with NullValueException, and that free still runs
 * when conversion throws.
 */
#include "sync/merge/bookmarks_merger.h"

#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

#include "sync/data/folder_ids.h"
#include "sync/merge/null_value_exception.h"
#include "sync/platform/time.h"

namespace com::kurno::sync::merge {
namespace {

using data::entity::Bookmark;

// Fixed clock reading in milliseconds; with it an item updated at 5'001 has age 4'999 and one
// updated at 20'000 has age -10'000.
constexpr int64_t kNow = 10'000;

// A stand-in library that records every call and answers a prepared result.
struct FakeLibrary {
    // Shared log of every call. It is static because Functions holds plain function pointers with
    // no context argument, so SetUp must clear it between tests.
    static inline std::vector<std::string> calls;
    // What merge() returns by value; SetUp resets it and gives the root a guid, so each test
    // changes only the parts it examines.
    static inline ::dogear::MergeResult answer{};
    static inline const ::dogear::MergeResult* freedAt = nullptr;

    // Prints null pointers as the word null, so a missing argument shows up in the log instead of
    // being used to build a std::string.
    static std::string text(const char* value) { return value == nullptr ? "null" : value; }
    static void init() { calls.push_back("init"); }
    static void addFolder(uint32_t side, const char* guid, const char* parent, const char* title, int64_t age,
                          bool needsMerge) {
        // Packs side, guid, parent, title, age and the needsMerge flag into one string, so a test
        // can compare a whole call sequence with a single EXPECT_EQ; the tests pass local nodes as
        // side 0 and remote nodes as side 1.
        calls.push_back("folder " + std::to_string(side) + " " + text(guid) + " " + text(parent) + " " +
                        text(title) + " " + std::to_string(age) + (needsMerge ? " changed" : " unchanged"));
    }
    static void addBookmark(uint32_t side, const char* guid, const char* parent, const char* title,
                            const char* url, int64_t age, bool needsMerge) {
        calls.push_back("bookmark " + std::to_string(side) + " " + text(guid) + " " + text(parent) + " " +
                        text(title) + " " + text(url) + " " + std::to_string(age) +
                        (needsMerge ? " changed" : " unchanged"));
    }
    static void addDeletion(uint32_t side, const char* guid) {
        calls.push_back("deletion " + std::to_string(side) + " " + text(guid));
    }
    static ::dogear::MergeResult merge() {
        calls.push_back("merge");
        return answer;
    }
    static void freeMergeResult(::dogear::MergeResult* result) {
        calls.push_back("free");
        freedAt = result;
    }
    // The order must match the fields of dogear::Functions: init, addFolder, addBookmark,
    // addDeletion, merge, freeMergeResult.
    static constexpr ::dogear::Functions functions{&init,        &addFolder, &addBookmark,
                                                   &addDeletion, &merge,     &freeMergeResult};
};

::dogear::MergedNode node(const char* guid, uint32_t kind = 2, uint32_t state = 8,
                          const ::dogear::MergedNode* children = nullptr, int64_t count = 0) {
    // The positional fields are guid, merge state, children, children count and kind; the four
    // trailing pointers stay null unless a test sets them by name, as it does with title and
    // old_local_guid.
    return ::dogear::MergedNode{guid, state, children, count, kind, nullptr, nullptr, nullptr, nullptr};
}

class BookmarksMergerTest : public ::testing::Test {
protected:
    // BrokenResultsFailAndAreStillFreed also calls this directly, so that each of its cases starts
    // from a fresh answer and an empty log.
    void SetUp() override {
        FakeLibrary::calls.clear();
        FakeLibrary::answer = ::dogear::MergeResult{};
        FakeLibrary::answer.root = node("root________");
        // Pins the clock so that ages are predictable; TearDown clears the source so that later
        // tests get the normal clock back.
        platform::Time::instance()->setTimeSource([] { return kNow; });
    }
    void TearDown() override { platform::Time::instance()->setTimeSource({}); }

    std::shared_ptr<BookmarksMergeResult> merge(const std::vector<Bookmark>& local,
                                                const std::vector<Bookmark>& remote, int64_t lastSync = 5'000,
                                                const std::vector<std::string>& localDeleted = {},
                                                const std::vector<std::string>& remoteDeleted = {}) {
        // The merger takes local, localDeleted, remote, remoteDeleted, lastSync in that order,
        // while this helper lists both trees first.
        return BookmarksMerger(FakeLibrary::functions)
            .mergeBookmarks(local, localDeleted, remote, remoteDeleted, lastSync);
    }

    // Returns a copy, so an assertion sees the log as it was at the moment of the call.
    std::vector<std::string> calls() const { return FakeLibrary::calls; }
};

Bookmark item(std::string uuid, std::optional<std::string> parent, bool isFolder, int64_t updatedAtMs) {
    return Bookmark(std::move(uuid), "T", "https://u", "https://icon", 1, updatedAtMs, isFolder,
                    std::move(parent), 3);
}

// Even with nothing to add, init, merge and free must each run once, in that order, and the
// fixture's root must come back.
TEST_F(BookmarksMergerTest, EmptyTreesStillInitMergeAndFree) {
    const auto result = merge({}, {});
    EXPECT_EQ(calls(), (std::vector<std::string>{"init", "merge", "free"}));
    EXPECT_EQ(result->root()->guid(), "root________");
    EXPECT_TRUE(result->locallyDeletedGuids().empty());
}

TEST_F(BookmarksMergerTest, AddsBothTreesThenBothSidesDeletions) {
    const std::string root = data::ROOT_FOLDER_UUID;
    // With lastSync 5'000, an item counts as changed only when it was updated after that time.
    // Items at 5'000 and 1 are unchanged; items at 5'001 and 20'000 are changed. Deletions are
    // added after all nodes, local ones first.
    merge(
        {item(root, "elsewhere", false, 5'000), item("f", root, true, 5'001), item("b", "f", false, 20'000)},
        {item("r", root, false, 1)}, 5'000, {"gone-here"}, {"gone-there"});
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "init",
                           // The root goes under the library's menu as a folder, whatever it says.
                           "folder 0 " + root + " menu________ T 5000 unchanged",
                           "folder 0 f " + root + " T 4999 changed",
                           "bookmark 0 b f T https://u -10000 changed",  // from the future: negative age
                           "bookmark 1 r " + root + " T https://u 9999 unchanged",
                           "deletion 0 gone-here",
                           "deletion 1 gone-there",
                           "merge",
                           "free",
                       }));
}

// Bookmarks the caller holds elsewhere go to the library exactly as the same bookmarks in vectors.
TEST_F(BookmarksMergerTest, BookmarksReadInPlaceGoToTheLibraryAsVectorsDo) {
    const std::string root = data::ROOT_FOLDER_UUID;
    const std::vector<Bookmark> local{item(root, std::nullopt, true, 1), item("f", root, true, 5'001),
                                      item("b", "f", false, 4'000), item("gone-there", "f", false, 6'000)};
    const std::vector<Bookmark> remote{item(root, std::nullopt, true, 1), item("r", root, false, 7'000),
                                       item("gone-here", root, false, 1)};
    // The first run records the call log produced from plain vectors.
    merge(local, remote, 5'000, {"gone-here"}, {"gone-there"});
    const auto fromVectors = calls();

    FakeLibrary::calls.clear();
    // These are pointers into the very same vectors, so any difference in the log can only come
    // from the in-place path.
    std::vector<const Bookmark*> localRefs, remoteRefs;
    for (const auto& bookmark : local)
        localRefs.push_back(&bookmark);
    for (const auto& bookmark : remote)
        remoteRefs.push_back(&bookmark);
    const auto result =
        BookmarksMerger(FakeLibrary::functions)
            .mergeBookmarksInPlace(localRefs, {"gone-here"}, remoteRefs, {"gone-there"}, 5'000);
    EXPECT_EQ(calls(), fromVectors);
    EXPECT_EQ(result->root()->guid(), "root________");
}

// The host had seen every version of "seen" before deleting it; "unseen" changed after that, and
// "kept", which the host did not delete, is judged by the last sync alone.
TEST_F(BookmarksMergerTest, AServerVersionTheHostSawBeforeDeletingTheItemCountsAsUnchanged) {
    const std::string root = data::ROOT_FOLDER_UUID;
    // The sixth argument, 7'000, bounds what the host had seen. Deleted "seen" at 6'000 counts as
    // unchanged, while "unseen" at 8'000 is changed. "kept" at 6'000 is changed because it passes
    // lastSync 5'000 and is not in the deleted list.
    BookmarksMerger(FakeLibrary::functions)
        .mergeBookmarks({}, {"seen", "unseen"},
                        {item("seen", root, false, 6'000), item("unseen", root, false, 8'000),
                         item("kept", root, false, 6'000)},
                        {}, 5'000, 7'000);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "init",
                           "bookmark 1 seen " + root + " T https://u 4000 unchanged",
                           "bookmark 1 unseen " + root + " T https://u 2000 changed",
                           "bookmark 1 kept " + root + " T https://u 4000 changed",
                           "deletion 0 seen",
                           "deletion 0 unseen",
                           "merge",
                           "free",
                       }));
}

// After a run cut short at 7000: the host had "received" before it began, while "edited"
// changed on the host later; both are gone from the server. "kept", which the server did not
// delete, is judged by the last sync alone.
TEST_F(BookmarksMergerTest, AHostVersionOlderThanACutRunOfAnItemTheServerDeletedCountsAsUnchanged) {
    const std::string root = data::ROOT_FOLDER_UUID;
    // This mirrors the previous test on the local side. The items the server deleted are judged
    // against 7'000, and "kept" is judged against lastSync 5'000 alone; the ages are 4'000, 2'000
    // and 4'000.
    BookmarksMerger(FakeLibrary::functions)
        .mergeBookmarks({item("received", root, false, 6'000), item("edited", root, false, 8'000),
                         item("kept", root, false, 6'000)},
                        {}, {}, {"received", "edited"}, 5'000, 7'000);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "init",
                           "bookmark 0 received " + root + " T https://u 4000 unchanged",
                           "bookmark 0 edited " + root + " T https://u 2000 changed",
                           "bookmark 0 kept " + root + " T https://u 4000 changed",
                           "deletion 1 received",
                           "deletion 1 edited",
                           "merge",
                           "free",
                       }));
}

// "pushed" and "deleted" are still on the server as the last sync left them, both with times
// after it (the host changed them after that sync began); "changed" is not.
TEST_F(BookmarksMergerTest, AServerVersionTheLastSyncLeftCountsAsUnchangedWhateverItsTime) {
    const std::string root = data::ROOT_FOLDER_UUID;
    // The ninth argument lists guids the last sync left on the server. Both listed items count as
    // unchanged despite 8'000 > 5'000, while "changed", which is absent from that list, counts as
    // changed. Only "deleted" also appears as a local deletion.
    BookmarksMerger(FakeLibrary::functions)
        .mergeBookmarks({}, {"deleted"},
                        {item("pushed", root, false, 8'000), item("deleted", root, false, 8'000),
                         item("changed", root, false, 8'000)},
                        {}, 5'000, 5'000, {}, {}, {"pushed", "deleted"});
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "init",
                           "bookmark 1 pushed " + root + " T https://u 2000 unchanged",
                           "bookmark 1 deleted " + root + " T https://u 2000 unchanged",
                           "bookmark 1 changed " + root + " T https://u 2000 changed",
                           "deletion 0 deleted",
                           "merge",
                           "free",
                       }));
}

// Each throw happens while nodes are being added, so the log ends at init with no merge or free,
// because no result exists yet. SetUp cleared the log only once, so both runs' init entries
// accumulate in it.
TEST_F(BookmarksMergerTest, MissingParentFailsBeforeMerging) {
    EXPECT_THROW(merge({item("f", std::nullopt, true, 1)}, {}), NullValueException);
    EXPECT_THROW(merge({}, {item("b", std::nullopt, false, 1)}), NullValueException);
    EXPECT_EQ(calls().back(), "init");
}

TEST_F(BookmarksMergerTest, ConvertsTreeAndDeletions) {
    // The assertions below require leaf kinds 4, 1, 3 and 0 all to come back as Bookmark, and the
    // state-6 leaf to come back as Remote.
    const ::dogear::MergedNode leaves[] = {node("sep", 4), node("query", 1), node("live", 3),
                                           node("mark", 0, 6)};
    ::dogear::MergedNode folderNode = node("F", 2, 5, leaves, 4);
    // A lone 0xFF byte is not valid UTF-8; the conversion must replace it with U+FFFD, which is
    // encoded as EF BF BD.
    folderNode.title = "Folder \xff";
    folderNode.old_local_guid = "was";
    const char* local[] = {"l1", "l2"};
    FakeLibrary::answer.root = node("root________", 2, 8, &folderNode, 1);
    FakeLibrary::answer.local_deletions = local;
    FakeLibrary::answer.local_deletions_count = 2;
    FakeLibrary::answer.remote_deletions_count = int64_t{1} << 32;  // only the low 32 bits count: none
    FakeLibrary::answer.has_unmerged_nodes = true;

    const auto result = merge({}, {});
    // The root carries exactly one child, the folder, so index 0 is that folder.
    const auto& converted = result->root()->children().at(0);
    EXPECT_EQ(converted->kind(), MergedNode::Kind::Folder);
    EXPECT_EQ(converted->mergeState(), MergedNode::MergeState::LocalWithNewLocalStructure);
    EXPECT_EQ(converted->title(), "Folder \xef\xbf\xbd");
    EXPECT_EQ(converted->oldLocalGuid(), "was");
    // No URL pointer was set, so url() must be empty rather than an empty string.
    EXPECT_EQ(converted->url(), std::nullopt);
    ASSERT_EQ(converted->children().size(), 4u);
    for (const auto& leaf : converted->children())
        EXPECT_EQ(leaf->kind(), MergedNode::Kind::Bookmark);
    EXPECT_EQ(converted->children()[3]->mergeState(), MergedNode::MergeState::Remote);
    EXPECT_EQ(result->locallyDeletedGuids(), (std::vector<std::string>{"l1", "l2"}));
    EXPECT_TRUE(result->remotelyDeletedGuids().empty());
    EXPECT_TRUE(result->hasUnmergedNodes());
}

// Every broken result fails the merge, and the library's memory is still given back.
TEST_F(BookmarksMergerTest, BrokenResultsFailAndAreStillFreed) {
    // These are static so that the capture-free lambdas can point the answer at them, and so that
    // they outlive each merge.
    static const char* const withNull[] = {"ok", nullptr};
    static const ::dogear::MergedNode nullGuid[] = {node(nullptr)};
    static const ::dogear::MergedNode badKind[] = {node("k", 5)};
    static const ::dogear::MergedNode badState[] = {node("s", 0, 10)};
    const std::pair<const char*, std::function<void(::dogear::MergeResult&)>> cases[] = {
        {"null root guid", [](auto& r) { r.root.guid = nullptr; }},
        {"null child guid", [](auto& r) { r.root.children = nullGuid, r.root.children_count = 1; }},
        {"null children with a count", [](auto& r) { r.root.children_count = 2; }},
        {"null local array with a count", [](auto& r) { r.local_deletions_count = 1; }},
        {"null remote array with a count", [](auto& r) { r.remote_deletions_count = 1; }},
        {"null entry", [](auto& r) { r.remote_deletions = withNull, r.remote_deletions_count = 2; }},
        {"unknown kind", [](auto& r) { r.root.children = badKind, r.root.children_count = 1; }},
        {"unknown merge state", [](auto& r) { r.root.children = badState, r.root.children_count = 1; }},
    };
    for (const auto& [name, breakIt] : cases) {
        // Resets the answer and the log, since each case breaks a fresh copy of the default
        // result.
        SetUp();
        breakIt(FakeLibrary::answer);
        EXPECT_THROW(merge({}, {}), NullValueException) << name;
        // free must be the last call even though conversion threw.
        EXPECT_EQ(calls().back(), "free") << name;
    }
}

// A walked merge hands out the very nodes, parents, order and deletions that a read one holds,
// and a broken result fails before anything is handed out.
TEST_F(BookmarksMergerTest, AWalkedMergeVisitsWhatAReadOneHolds) {
    // The tree is root, then menu, then F holding mark and sub, plus G; F's title and old guid go
    // through the same conversions as in ConvertsTreeAndDeletions.
    const ::dogear::MergedNode leaves[] = {node("mark", 0, 6), node("sub", 2, 4)};
    ::dogear::MergedNode folders[] = {node("F", 2, 5, leaves, 2), node("G", 2, 8)};
    folders[0].title = "Folder \xff";
    folders[0].old_local_guid = "was";
    const ::dogear::MergedNode menu = node("menu________", 2, 8, folders, 2);
    const char* local[] = {"l1"};
    FakeLibrary::answer.root = node("root________", 2, 8, &menu, 1);
    FakeLibrary::answer.local_deletions = local;
    FakeLibrary::answer.local_deletions_count = 1;
    FakeLibrary::answer.has_unmerged_nodes = true;
    // Renders each visit as guid<parent, state text, title and old local guid, so that the read
    // path and the walked path compare as plain strings.
    const auto describe = [](const MergedNode& visited, const std::optional<std::string>& parent) {
        return visited.guid() + "<" + parent.value_or("null") + " " +
               std::string(mergeStateText(visited.mergeState())) + " " + visited.title().value_or("null") +
               " " + visited.oldLocalGuid().value_or("null");
    };
    // Begins with the summary line that the walking merge's first callback is expected to write
    // before any node is visited.
    std::vector<std::string> read{"deleted here l1, 4 nodes, unmerged"};
    merge({}, {})->root()->walkThrough(
        std::nullopt, [&](const MergedNode& visited, const std::optional<std::string>& parent) {
            read.push_back(describe(visited, parent));
        });
    std::vector<std::string> walked;
    const auto walk = [&] {
        BookmarksMerger(FakeLibrary::functions)
            .mergeBookmarksWalking(
                {}, {}, {}, {}, 5'000, 5'000, {}, {}, {},
                [&](BookmarksMergeResult& withoutTree, size_t nodesToVisit) {
                    walked.push_back("deleted here " + withoutTree.locallyDeletedGuids().at(0) + ", " +
                                     std::to_string(nodesToVisit) + " nodes" +
                                     (withoutTree.hasUnmergedNodes() ? ", unmerged" : ""));
                },
                [&](const MergedNode& visited, const std::optional<std::string>& parent) {
                    // Nodes arrive without children; the structure is conveyed only through the
                    // parent guid.
                    EXPECT_TRUE(visited.children().empty());
                    walked.push_back(describe(visited, parent));
                });
    };
    walk();
    EXPECT_EQ(walked, read);

    static const ::dogear::MergedNode nullGuid[] = {node(nullptr)};
    // G now holds a child with a null guid, so conversion fails. Neither callback may run, and the
    // result must still be freed.
    folders[1] = node("G", 2, 8, nullGuid, 1);
    walked.clear();
    FakeLibrary::calls.clear();
    EXPECT_THROW(walk(), NullValueException);
    EXPECT_TRUE(walked.empty());
    EXPECT_EQ(calls().back(), "free");
}

// The library answers a merge that failed inside it with an all-zero result.
TEST_F(BookmarksMergerTest, AFailedMergeIsRefusedAndFreed) {
    // The root guid is null and every count is zero, so this answer is refused like any other null
    // guid.
    FakeLibrary::answer = ::dogear::MergeResult{};
    EXPECT_THROW(merge({item("b", "f", false, 1)}, {}), NullValueException);
    EXPECT_EQ(calls().back(), "free");
}

TEST_F(BookmarksMergerTest, NegativeCountsReadAsEmpty) {
    // Negative counts must read as zero rather than turn into huge sizes.
    FakeLibrary::answer.root.children_count = -1;
    FakeLibrary::answer.local_deletions_count = -5;
    const auto result = merge({}, {});
    EXPECT_TRUE(result->root()->children().empty());
    EXPECT_TRUE(result->locallyDeletedGuids().empty());
}

// Through the real library: what the bookmarks synchronizer will see.
TEST(BookmarksMergerWithLibrary, FirstSyncPushesTheLocalTree) {
    // The real library sees the same pinned clock; the source is cleared again right after the
    // merge.
    platform::Time::instance()->setTimeSource([] { return kNow; });
    const std::string root = data::ROOT_FOLDER_UUID;
    // lastSync 0 makes both local items changed. The local deletion is expected back in
    // remotelyDeletedGuids.
    const auto result = BookmarksMerger().mergeBookmarks(
        {Bookmark(root, "Root", "", std::nullopt, 1, 2, true, std::nullopt, 0),
         Bookmark("b1", "One", "https://one", std::nullopt, 1, 2, false, root, 0)},
        {"deleted-here"}, {Bookmark(root, "Root", "", std::nullopt, 1, 2, true, std::nullopt, 0)}, {}, 0);
    platform::Time::instance()->setTimeSource({});
    std::vector<std::string> visits;
    result->root()->walkThrough(std::nullopt,
                                [&](const MergedNode& visited, const std::optional<std::string>& parent) {
                                    visits.push_back(visited.guid() + "<" + parent.value_or("null") + " " +
                                                     std::string(mergeStateText(visited.mergeState())));
                                });
    // The root stays Remote and b1 comes out Local, as rendered by mergeStateText.
    EXPECT_EQ(visits,
              (std::vector<std::string>{root + "<null (Remote, Remote)", "b1<" + root + " (Local, Local)"}));
    EXPECT_EQ(result->remotelyDeletedGuids(), std::vector<std::string>{"deleted-here"});
    EXPECT_FALSE(result->hasUnmergedNodes());
}

// The host deleted folder f; another device had made b in f before the host's last run but pushed
// it only later. Had the host seen b, it would go with f; as it never did, b moves up to the root.
TEST(BookmarksMergerWithLibrary, AServerItemTheHostNeverSawSurvivesTheFolderTheHostDeleted) {
    platform::Time::instance()->setTimeSource([] { return kNow; });
    const std::string root = data::ROOT_FOLDER_UUID;
    const Bookmark rootFolder(root, "Root", "", std::nullopt, 1, 2, true, std::nullopt, 0);
    const std::vector<Bookmark> server = {rootFolder,
                                          Bookmark("f", "F", "", std::nullopt, 1, 2, true, root, 0),
                                          Bookmark("b", "B", "https://b", std::nullopt, 3, 3, false, "f", 0)};
    struct Case {
        std::unordered_set<std::string> unseen;
        std::vector<std::string> expectedRootChildren;
        std::vector<std::string> expectedServerDeletions;
    };
    // When b is unseen, b survives under the root and only f is deleted on the server; otherwise
    // both f and b are deleted.
    const Case cases[] = {{{"b"}, {"b"}, {"f"}}, {{}, {}, {"f", "b"}}};
    for (const Case& each : cases) {
        // lastSync and the sixth argument are both 5, later than b's time of 3, so only the unseen
        // set decides b's fate.
        const auto result =
            BookmarksMerger().mergeBookmarks({rootFolder}, {"f"}, server, {}, 5, 5, each.unseen);
        std::vector<std::string> rootChildren;
        result->root()->walkThrough(std::nullopt,
                                    [&](const MergedNode& visited, const std::optional<std::string>& parent) {
                                        // Collects only the direct children of the root.
                                        if (parent == root) rootChildren.push_back(visited.guid());
                                    });
        EXPECT_EQ(rootChildren, each.expectedRootChildren);
        EXPECT_EQ(result->remotelyDeletedGuids(), each.expectedServerDeletions);
    }
    platform::Time::instance()->setTimeSource({});
}

}  // namespace
}  // namespace com::kurno::sync::merge
