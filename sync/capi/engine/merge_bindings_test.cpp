/*
 * Drives the merge bindings only through the generated table, as a host would, and checks them
 * against the library's direct results. Helpers make nodes, text arrays and host lists through
 * table entries and free their own temporaries with Owned, so each handle a test keeps stays its
 * own. The merged-node tests cover each merge state, the kind mapping, reading a tree back and
 * inputs that must fail. The merge tests run one two-sided scenario through both the table and a
 * direct BookmarksMerger call under a fixed clock, then feed lists the merge must refuse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/made_handles_test_support.h"
#include "sync/capi/table_test_support.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/folder_ids.h"
#include "sync/merge/bookmarks_merger.h"
#include "sync/platform/time.h"
#include "testing/host/scoped_logger.h"

namespace com::kurno::sync::capi {
namespace {

using namespace test_support;

// Every test reaches the merge package through this one path of the api() table.
const auto& kMerge() {
    return api().root.com.kurno.sync.merge;
}

// A merged node made through the table; the children's handles stay the caller's.
void* newNode(const std::vector<void*>& children, const char* guid, int32_t kind, int32_t state,
              const char* title = nullptr, const char* url = nullptr, const char* oldLocalGuid = nullptr,
              const char* oldRemoteGuid = nullptr) {
    // Owned frees the temporary children array after create; the node keeps its own references, so
    // the caller's child handles stay valid.
    Owned array(arrayOf(children));
    return kMerge()
        .MergedNode.create({array.ref()}, guid, kind, state, oldLocalGuid, oldRemoteGuid, title, url)
        .ref;
}

void* arrayOfTexts(const std::vector<const char*>& texts) {
    std::vector<void*> elements;
    for (const char* text : texts)
        elements.push_back(kUtil().stringToObject(text).ref);
    void* array = arrayOf(elements);
    // The array holds its own references, so the element handles can be freed right after it is
    // made.
    for (void* element : elements)
        api().DisposeStablePointer(element);
    return array;
}

TEST(MergedNodeRows, EachStateSaysWhatTheSynchronizerDoesWithTheNodeAndHowItPrints) {
    struct Case {
        const char* state;
        bool applyRemoteContent;
        bool applyToLocalTree;
        bool upload;
        const char* text;
    };
    // Rows follow ordinal order, 0 to 9. For example, ordinal 3, RemoteOnlyWithNewRemoteStructure,
    // applies remote content, applies to the local tree and uploads, and prints (Remote, New).
    const Case cases[] = {
        {"LocalOnly", false, false, true, "(Local, Local)"},
        {"LocalOnlyWithNewLocalStructure", false, true, true, "(Local, New)"},
        {"RemoteOnly", true, true, false, "(Remote, Remote)"},
        {"RemoteOnlyWithNewRemoteStructure", true, true, true, "(Remote, New)"},
        {"Local", false, false, true, "(Local, Local)"},
        {"LocalWithNewLocalStructure", false, true, true, "(Local, New)"},
        {"Remote", true, true, false, "(Remote, Remote)"},
        {"RemoteWithNewRemoteStructure", true, true, true, "(Remote, New)"},
        {"Unchanged", false, false, false, "(Unchanged, Unchanged)"},
        {"UnchangedWithNewLocalStructure", false, true, false, "(Unchanged, New)"},
    };
    const auto& states = kMerge().MergedNode.MergeState;
    // Entry getters in the same ordinal order, so entries[ordinal] is the table's own object for
    // that state.
    decltype(states.LocalOnly) const entries[] = {states.LocalOnly,  states.LocalOnlyWithNewLocalStructure,
                                                  states.RemoteOnly, states.RemoteOnlyWithNewRemoteStructure,
                                                  states.Local,      states.LocalWithNewLocalStructure,
                                                  states.Remote,     states.RemoteWithNewRemoteStructure,
                                                  states.Unchanged,  states.UnchangedWithNewLocalStructure};
    const auto& node = kMerge().MergedNode;
    for (int32_t ordinal = 0; ordinal < 10; ++ordinal) {
        const Case& each = cases[ordinal];
        // Kind 0 is a bookmark; only the state varies here.
        Owned made(newNode({}, "g", 0, ordinal));
        ASSERT_NE(made.ref(), nullptr) << each.state;
        EXPECT_EQ(node.get_shouldApplyRemoteContent({made.ref()}), each.applyRemoteContent) << each.state;
        EXPECT_EQ(node.get_shouldApplyToLocalTree({made.ref()}), each.applyToLocalTree) << each.state;
        EXPECT_EQ(node.get_shouldUpload({made.ref()}), each.upload) << each.state;

        // The node's state is the entry of that ordinal, whose own text is one of six.
        Owned state(node.get_mergeState({made.ref()}));
        Owned entry(entries[ordinal]());
        // Identity compares the underlying objects, so the node's state must be the very entry the
        // table hands out.
        EXPECT_EQ(objectOf(state.ref()), objectOf(entry.ref())) << each.state;
        EXPECT_EQ(textOf(state.ref()), each.state);
        EXPECT_EQ(take(states.toString({state.ref()})), each.text);
    }
}

TEST(MergedNodeRows, KindTwoIsAFolderAndAStateOutsideTheTenFails) {
    const auto& node = kMerge().MergedNode;
    Owned folderKind(node.Kind.Folder());
    Owned bookmarkKind(node.Kind.Bookmark());
    struct Case {
        int32_t kind;
        const Owned& expected;
    };
    // Only 2 maps to a folder; 0, 4, 5 and even -1 all give a bookmark.
    for (const Case& each : {Case{0, bookmarkKind}, Case{4, bookmarkKind}, Case{2, folderKind},
                             Case{-1, bookmarkKind}, Case{5, bookmarkKind}}) {
        Owned made(newNode({}, "g", each.kind, 8));
        Owned kind(node.get_kind({made.ref()}));
        EXPECT_EQ(objectOf(kind.ref()), objectOf(each.expected.ref())) << each.kind;
    }

    // Ordinals 10 and -1 lie outside the ten states: create returns null and logs one ERROR naming
    // the failing entry.
    for (int32_t state : {10, -1}) {
        ::kurno::testing::ScopedLogger logs;
        EXPECT_EQ(newNode({}, "g", 2, state), nullptr) << state;
        ASSERT_EQ(logs.recorder().events().size(), 1U) << state;
        EXPECT_EQ(logs.recorder().events().front().level, client::LogLevel::ERROR);
        EXPECT_NE(
            logs.recorder().events().front().message.find("root.com.kurno.sync.merge.MergedNode.create"),
            std::string::npos);
    }
}

TEST(MergedNodeRows, ATreeReadsBackAsItWasMadeAndPrintsAsTheMergeDumpsIt) {
    const auto& node = kMerge().MergedNode;
    // State 6 is Remote and 0 is LocalOnly, which the dump below prints as (Remote, Remote) and
    // (Local, Local); the folder's 8 is Unchanged.
    Owned full(newNode({}, "b1", 0, 6, "One", "https://one", "old-local", "old-remote"));
    Owned bare(newNode({}, "b2", 1, 0));
    Owned folder(newNode({full.ref(), bare.ref()}, "f", 2, 8, "Folder"));
    ASSERT_NE(folder.ref(), nullptr);

    EXPECT_EQ(take(node.get_guid({full.ref()})), "b1");
    EXPECT_EQ(take(node.get_title({full.ref()})), "One");
    EXPECT_EQ(take(node.get_url({full.ref()})), "https://one");
    EXPECT_EQ(take(node.get_oldLocalGuid({full.ref()})), "old-local");
    EXPECT_EQ(take(node.get_oldRemoteGuid({full.ref()})), "old-remote");
    // Optional fields left null come back as null pointers, not empty texts.
    for (auto getter : {node.get_title, node.get_url, node.get_oldLocalGuid, node.get_oldRemoteGuid}) {
        EXPECT_EQ(getter({bare.ref()}), nullptr);
    }

    // The children are the very nodes the tree was made of, in order.
    Owned children(node.get_children({folder.ref()}));
    const auto& elements = static_cast<const ArrayObject&>(*objectOf(children.ref())).elements();
    ASSERT_EQ(elements.size(), 2U);
    EXPECT_EQ(elements[0], objectOf(full.ref()));
    EXPECT_EQ(elements[1], objectOf(bare.ref()));

    const std::string tree =
        "\U0001F4C2 f title:Folder\n"
        "| \U0001F516 title:One url:https://one state:(Remote, Remote) guid:b1 oldLocalGuid:old-local "
        "oldRemoteGuid:old-remote\n"
        "| \U0001F516 title:null url:null state:(Local, Local) guid:b2 oldLocalGuid:null oldRemoteGuid:null";
    // Children print indented under their folder, one per line in order, with absent fields as
    // null.
    EXPECT_EQ(take(node.toString({folder.ref()})), tree);

    Owned local(arrayOfTexts({"d1", "d2"}));
    Owned remote(arrayOfTexts({}));
    const auto& result = kMerge().BookmarksMergeResult;
    // Two deleted guids and an empty list: the result prints the first as d1, d2 and the second as
    // nothing after its label.
    Owned made(result.create({folder.ref()}, {local.ref()}, {remote.ref()}, true));
    ASSERT_NE(made.ref(), nullptr);
    Owned root(result.get_root({made.ref()}));
    EXPECT_EQ(objectOf(root.ref()), objectOf(folder.ref()));
    EXPECT_TRUE(result.get_hasUnmergedNodes({made.ref()}));
    Owned locallyDeleted(result.get_locallyDeletedGuids({made.ref()}));
    Owned remotelyDeleted(result.get_remotelyDeletedGuids({made.ref()}));
    EXPECT_EQ(textOf(locallyDeleted.ref()), "[d1, d2]");
    EXPECT_EQ(textOf(remotelyDeleted.ref()), "[]");
    EXPECT_EQ(take(result.toString({made.ref()})),
              "root:\n" + tree + "\nlocallyDeletedGuids:d1, d2\nremotelyDeletedGuids:");
}

TEST(MergedNodeRows, BrokenPartsOfATreeFailTheEntry) {
    ::kurno::testing::ScopedLogger logs;
    Owned leaf(newNode({}, "b", 0, 8));
    Owned text(kUtil().stringToObject("not a node"));
    Owned texts(arrayOfTexts({"d"}));
    Owned nodes(arrayOf({leaf.ref()}));
    Owned withAbsent(arrayOf({nullptr}));
    const auto& result = kMerge().BookmarksMergeResult;

    // Six malformed calls follow, each refused with one logged event: a null child, a text child,
    // a null guid, nodes where texts belong, a null text, and a null root.
    EXPECT_EQ(newNode({leaf.ref(), nullptr}, "f", 2, 8), nullptr);
    EXPECT_EQ(newNode({text.ref()}, "f", 2, 8), nullptr);
    EXPECT_EQ(newNode({}, nullptr, 2, 8), nullptr);
    EXPECT_EQ(result.create({leaf.ref()}, {nodes.ref()}, {texts.ref()}, false).ref, nullptr);
    EXPECT_EQ(result.create({leaf.ref()}, {texts.ref()}, {withAbsent.ref()}, false).ref, nullptr);
    EXPECT_EQ(result.create({nullptr}, {texts.ref()}, {texts.ref()}, false).ref, nullptr);
    // Exactly one event per refused call.
    EXPECT_EQ(logs.recorder().events().size(), 6U);
}

TEST(MergePackageRows, TheStructureFoldersHaveNoGuidOfTheirOwn) {
    EXPECT_EQ(take(kMerge().get_MENU_GUID()), "menu________");
    EXPECT_EQ(take(kMerge().get_ROOT_GUID()), "root________");
    struct Case {
        const char* guid;
        const char* expected;
    };
    // Only the two exact structure guids map to null; the data layer's root uuid and a guid one
    // underscore short come back unchanged.
    for (const Case& each :
         {Case{"root________", nullptr}, Case{"menu________", nullptr},
          Case{data::ROOT_FOLDER_UUID, data::ROOT_FOLDER_UUID}, Case{"root_______", "root_______"}}) {
        Owned made(newNode({}, each.guid, 2, 8));
        const char* guid = kMerge().guidOrNull({made.ref()});
        if (each.expected == nullptr) {
            EXPECT_EQ(guid, nullptr) << each.guid;
        } else {
            EXPECT_EQ(take(guid), each.expected);
        }
    }
}

// Two small trees that disagree: each side changed, added and deleted something since the last sync.
struct Item {
    const char* uuid;
    const char* title;
    int64_t updatedAtMs;
    bool isFolder;
    const char* parent;
};

// Edits after this time count as changes: b2 at 6000 and b3 at 7000 locally, b1 at 8000 and b4 at
// 6500 remotely. Items at 1000 are unchanged since the last sync.
constexpr int64_t kLastSync = 5'000;
const char* const kRoot = data::ROOT_FOLDER_UUID;
const std::vector<Item> kLocal = {{kRoot, "Root", 1'000, true, nullptr},
                                  {"f1", "Folder", 1'000, true, kRoot},
                                  {"b1", "One", 1'000, false, "f1"},
                                  {"b2", "Two edited here", 6'000, false, "f1"},
                                  {"b3", "Added here", 7'000, false, kRoot}};
const std::vector<Item> kRemote = {
    {kRoot, "Root", 1'000, true, nullptr},          {"f1", "Folder", 1'000, true, kRoot},
    {"b1", "One edited there", 8'000, false, "f1"}, {"b2", "Two", 1'000, false, "f1"},
    {"b4", "Added there", 6'500, false, "f1"},      {"b5", "Deleted here", 1'000, false, kRoot}};
// b5 is deleted locally but still in the remote tree; b6 is deleted remotely and is in neither
// tree.
const std::vector<const char*> kLocalDeletions = {"b5"};
const std::vector<const char*> kRemoteDeletions = {"b6"};

data::entity::Bookmark bookmarkOf(const Item& item) {
    return data::entity::Bookmark(item.uuid, item.title,
                                  item.isFolder ? "" : std::string("https://") + item.uuid, std::nullopt, 1,
                                  item.updatedAtMs, item.isFolder,
                                  item.parent ? std::optional<std::string>(item.parent) : std::nullopt, 0);
}

// A host's list of bookmarks or of texts, made through the table; the items' handles stay the caller's.
class HostList {
public:
    HostList() : list_(kUtil().newList()) {}
    explicit HostList(const std::vector<Item>& bookmarks) : HostList() {
        for (const Item& item : bookmarks) {
            // The url comes from bookmarkOf, so the table-made bookmarks carry the same values as
            // the direct test's bookmarks.
            const std::string url = bookmarkOf(item).url();
            Owned bookmark(kData().entity.Bookmark.create(item.uuid, item.title, url.c_str(), nullptr, 1,
                                                          item.updatedAtMs, item.isFolder, item.parent, 0));
            // The list keeps the bookmark after Owned frees this handle at the end of the
            // iteration, as the later size check relies on.
            add(bookmark.ref());
        }
    }
    explicit HostList(const std::vector<const char*>& texts) : HostList() {
        for (const char* text : texts) {
            Owned object(kUtil().stringToObject(text));
            add(object.ref());
        }
    }
    void add(void* item) { kUtil().addToList({list_.ref()}, {item}); }
    libkurnosync_kref_List ref() const { return {list_.ref()}; }

private:
    Owned list_;
};

class MergeThroughTheTable : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed clock at 10000 gives the direct and table merges the same time, so their printed
        // results can be compared exactly.
        platform::Time::instance()->setTimeSource([] { return int64_t{10'000}; });
    }
    // Passes an empty source so the fixed clock does not carry over into other tests.
    void TearDown() override { platform::Time::instance()->setTimeSource({}); }
};

TEST_F(MergeThroughTheTable, GivesTheResultOfTheDirectCall) {
    std::vector<data::entity::Bookmark> local, remote;
    for (const Item& item : kLocal)
        local.push_back(bookmarkOf(item));
    for (const Item& item : kRemote)
        remote.push_back(bookmarkOf(item));
    // The reference result: the same inputs as plain Bookmark values, through the library without
    // the table.
    const auto direct = merge::BookmarksMerger().mergeBookmarks(
        local, {kLocalDeletions.begin(), kLocalDeletions.end()}, remote,
        {kRemoteDeletions.begin(), kRemoteDeletions.end()}, kLastSync);

    // The same four inputs again, now as host lists built through the table.
    HostList localList(kLocal);
    HostList remoteList(kRemote);
    HostList localDeletions(kLocalDeletions);
    HostList remoteDeletions(kRemoteDeletions);
    Owned merger(kMerge().BookmarksMerger.create());
    Owned result(kMerge().BookmarksMerger.mergeBookmarks({merger.ref()}, localList.ref(),
                                                         localDeletions.ref(), remoteList.ref(),
                                                         remoteDeletions.ref(), kLastSync));
    ASSERT_NE(result.ref(), nullptr);

    const auto& merged = kMerge().BookmarksMergeResult;
    const std::string text = take(merged.toString({result.ref()}));
    // The printed form covers the whole tree and both deletion lists, so equality means the table
    // path merged exactly as the direct call did.
    EXPECT_EQ(text, direct->toString());
    // Both sides' changes are in it: a tree where every item but the deleted one was merged.
    for (const char* uuid : {"b1", "b2", "b3", "b4"})
        EXPECT_NE(text.find(std::string("guid:") + uuid), std::string::npos) << text;
    EXPECT_NE(text.find("One edited there"), std::string::npos) << text;
    EXPECT_NE(text.find("Two edited here"), std::string::npos) << text;
    // b5 was deleted here, so it is absent from the tree and instead shows up in
    // remotelyDeletedGuids.
    EXPECT_EQ(text.find("guid:b5"), std::string::npos) << text;
    EXPECT_EQ(merged.get_hasUnmergedNodes({result.ref()}), direct->hasUnmergedNodes());
    Owned remotelyDeleted(merged.get_remotelyDeletedGuids({result.ref()}));
    EXPECT_EQ(textOf(remotelyDeleted.ref()), "[b5]");

    // The host's lists are left as they were.
    EXPECT_EQ(kUtil().listSize(localList.ref()), static_cast<int32_t>(kLocal.size()));
    EXPECT_EQ(kUtil().listSize(localDeletions.ref()), 1);
}

TEST_F(MergeThroughTheTable, ListsThatAreNotWhatTheMergeTakesFailTheEntry) {
    ::kurno::testing::ScopedLogger logs;
    HostList tree(kLocal);
    HostList texts(std::vector<const char*>{"b5"});
    // b9 has no parent; it is the bookmark without a folder that the fourth call passes.
    HostList orphan(std::vector<Item>{{"b9", "No parent", 1'000, false, nullptr}});
    HostList withAbsent;
    withAbsent.add(nullptr);
    Owned merger(kMerge().BookmarksMerger.create());
    const auto& mergeBookmarks = kMerge().BookmarksMerger.mergeBookmarks;

    // A text among the bookmarks, an absent bookmark, an absent deletion, a bookmark without a folder.
    EXPECT_EQ(mergeBookmarks({merger.ref()}, texts.ref(), texts.ref(), tree.ref(), texts.ref(), 0).ref,
              nullptr);
    EXPECT_EQ(mergeBookmarks({merger.ref()}, tree.ref(), texts.ref(), withAbsent.ref(), texts.ref(), 0).ref,
              nullptr);
    // withAbsent as the local deletions: the null text is refused.
    EXPECT_EQ(mergeBookmarks({merger.ref()}, tree.ref(), withAbsent.ref(), tree.ref(), texts.ref(), 0).ref,
              nullptr);
    EXPECT_EQ(mergeBookmarks({merger.ref()}, tree.ref(), texts.ref(), orphan.ref(), texts.ref(), 0).ref,
              nullptr);
    // Each refused call returns null and logs one event.
    EXPECT_EQ(logs.recorder().events().size(), 4U);

    // The merge library is left ready for the next merge.
    Owned result(mergeBookmarks({merger.ref()}, tree.ref(), texts.ref(), tree.ref(), texts.ref(), 0));
    EXPECT_NE(result.ref(), nullptr);
}

}  // namespace
}  // namespace com::kurno::sync::capi
