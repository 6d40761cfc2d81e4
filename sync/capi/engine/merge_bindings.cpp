/*
 * Adapts the bookmark merge and its merged-node tree to the table's ObjectRef entry points. Host
 * lists are unpacked into borrowed Bookmark pointers or copied strings and handed to
 * BookmarksMerger. The result and its nodes are read back by wrapping their strings and children
 * in new ArrayObjects. Malformed input, such as a null element or an element of the wrong type,
 * throws PreconditionFailure before the merge or a node constructor sees it. The three
 * should-predicates map a node's merge state to what the bookmarks synchronizer does with it.
 */
#include "sync/capi/engine/merge_bindings.h"

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "sync/capi/frame/list_object.h"
#include "sync/capi/frame/text_object.h"
#include "sync/capi/records/json_coders.h"
#include "sync/capi/store/table_bindings.h"
#include "sync/data/entity/bookmark.h"
#include "sync/merge/bookmarks_merge_result.h"
#include "sync/merge/bookmarks_merger.h"
#include "sync/merge/merged_node.h"
#include "sync/synchronization/bookmarks/bookmarks_merge_visitor.h"

namespace com::kurno::sync::capi {
namespace {

using merge::MergedNode;
using State = MergedNode::MergeState;

using data::entity::Bookmark;

// The list keeps its bookmarks alive for the entry, so the merge may read them where they are.
// A bookmark's class is final: its exact type is the whole test, far cheaper per element than
// a cast that searches the class graph.
static_assert(std::is_final_v<Bookmark>);
// Borrows rather than copies: each pointer points into the host's list, so the vector is valid
// only while that list is. The check rejects a null element and anything whose dynamic type is not
// exactly Bookmark. For example, a text in the list fails the whole call before any merge work
// starts.
std::vector<const Bookmark*> bookmarksIn(const ObjectRef& list) {
    const auto& elements = as<ListObject>(list)->elements();
    std::vector<const Bookmark*> bookmarks;
    bookmarks.reserve(elements.size());
    for (const auto& element : elements) {
        const util::Object* object = element.get();
        if (object == nullptr || typeid(*object) != typeid(Bookmark)) {
            throw PreconditionFailure("a list element that is not a " +
                                      Bookmark::staticType().qualifiedName());
        }
        bookmarks.push_back(static_cast<const Bookmark*>(object));
    }
    return bookmarks;
}

// Merged nodes are never changed after they are made, so the tree may share the host's nodes.
std::shared_ptr<MergedNode> sharedNode(const ObjectRef& object) {
    // The cast removes const only so the pointer fits MergedNode's children and root parameters.
    // The result shares ownership with the host's object instead of copying the node.
    return std::const_pointer_cast<MergedNode>(as<MergedNode>(object));
}

std::vector<std::shared_ptr<MergedNode>> nodesIn(const ObjectRef& array) {
    std::vector<std::shared_ptr<MergedNode>> nodes;
    for (const auto& element : as<ArrayObject>(array)->elements()) {
        // A null element throws here; a non-null element that is not a node is left to
        // as<MergedNode>.
        if (!element) throw PreconditionFailure("a NULL element where a merged node is expected");
        nodes.push_back(sharedNode(element));
    }
    return nodes;
}

// Copies each text out, so the returned strings outlive the array; a null element throws.
std::vector<std::string> textsInArray(const ObjectRef& array) {
    std::vector<std::string> texts;
    for (const auto& element : as<ArrayObject>(array)->elements()) {
        if (!element) throw PreconditionFailure("a NULL element where a text is expected");
        texts.push_back(as<TextObject>(element)->text());
    }
    return texts;
}

// Each string becomes a fresh TextObject; an empty vector gives an empty array.
ObjectRef arrayOfTexts(const std::vector<std::string>& texts) {
    std::vector<ObjectRef> elements;
    elements.reserve(texts.size());
    for (const auto& text : texts)
        elements.push_back(std::make_shared<const TextObject>(text));
    return std::make_shared<const ArrayObject>(std::move(elements));
}

State stateOf(const ObjectRef& node) {
    return as<MergedNode>(node)->mergeState();
}

}  // namespace

ObjectRef mergeBookmarkLists(const ObjectRef& self, const ObjectRef& localBookmarks,
                             const ObjectRef& localDeletedGuids, const ObjectRef& remoteBookmarks,
                             const ObjectRef& remoteDeletedGuids, int64_t lastSyncTimeMs) {
    const auto merger = as<merge::BookmarksMerger>(self);
    const auto local = bookmarksIn(localBookmarks);
    const auto remote = bookmarksIn(remoteBookmarks);
    // Both bookmark vectors point into the host's lists, which the caller holds for the whole
    // call, so the merge reads them without copying.
    return merger->mergeBookmarksInPlace(local, textsOf(localDeletedGuids), remote,
                                         textsOf(remoteDeletedGuids), lastSyncTimeMs);
}

ObjectRef newBookmarksMergeResult(const ObjectRef& root, const ObjectRef& locallyDeletedGuids,
                                  const ObjectRef& remotelyDeletedGuids, bool hasUnmergedNodes) {
    return std::make_shared<const merge::BookmarksMergeResult>(
        sharedNode(root), textsInArray(locallyDeletedGuids), textsInArray(remotelyDeletedGuids),
        hasUnmergedNodes);
}

ObjectRef locallyDeletedGuidsOf(const ObjectRef& self) {
    return arrayOfTexts(as<merge::BookmarksMergeResult>(self)->locallyDeletedGuids());
}

ObjectRef remotelyDeletedGuidsOf(const ObjectRef& self) {
    return arrayOfTexts(as<merge::BookmarksMergeResult>(self)->remotelyDeletedGuids());
}

ObjectRef newMergedNode(const ObjectRef& children, std::string guid, int32_t kind, int32_t mergeState,
                        std::optional<std::string> oldLocalGuid, std::optional<std::string> oldRemoteGuid,
                        std::optional<std::string> title, std::optional<std::string> url) {
    // Children are checked for null before the node is built; kind and mergeState pass through as
    // raw ints.
    return std::make_shared<const MergedNode>(nodesIn(children), std::move(guid), kind, mergeState,
                                              std::move(oldLocalGuid), std::move(oldRemoteGuid),
                                              std::move(title), std::move(url));
}

ObjectRef childrenOf(const ObjectRef& self) {
    const auto& children = as<MergedNode>(self)->children();
    // The array holds the same child nodes, not copies, in the tree's order.
    return std::make_shared<const ArrayObject>(std::vector<ObjectRef>(children.begin(), children.end()));
}

bool shouldApplyRemoteContent(const ObjectRef& self) {
    // True exactly for the four states whose content comes from the remote side; the local and
    // unchanged states answer false.
    switch (stateOf(self)) {
        case State::RemoteOnly:
        case State::RemoteOnlyWithNewRemoteStructure:
        case State::Remote:
        case State::RemoteWithNewRemoteStructure:
            return true;
        default:
            return false;
    }
}

bool shouldApplyToLocalTree(const ObjectRef& self) {
    return synchronization::impl::mayReplaceOnHost(stateOf(self));
}

bool shouldUpload(const ObjectRef& self) {
    return synchronization::impl::mayPush(stateOf(self));
}

std::string mergeStateTextOf(const ObjectRef& self) {
    // self here is a merge-state entry, not a node; its enum value picks the printed pair.
    return std::string(merge::mergeStateText(enumArg<State>(self)));
}

std::optional<std::string> guidOrNull(const ObjectRef& node) {
    const std::string& guid = as<MergedNode>(node)->guid();
    // Compared by content and exactly, so a guid that only resembles a structure folder's guid is
    // kept.
    if (guid == kMergeMenuGuid || guid == kMergeRootGuid) return std::nullopt;
    return guid;
}

}  // namespace com::kurno::sync::capi
