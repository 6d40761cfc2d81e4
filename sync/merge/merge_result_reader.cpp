/*
 * Turns the merge library's result into engine objects, copying every string out through UTF-8
 * sanitizing. The library's result is a tree of raw structs with counted arrays and nullable
 * strings. readMergeResult builds the whole MergedNode tree. walkMergeResult first checks the
 * whole raw tree, then reports the deletions and a visit count, then hands the visitor one
 * childless node at a time. Both reject a failed merge first through deletionsOfMerge, and every
 * traversal keeps its own list instead of recursing, so deep trees cost heap rather than stack.
 */
#include "sync/merge/merge_result_reader.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sync/data/model/text.h"
#include "sync/merge/null_value_exception.h"

namespace com::kurno::sync::merge {
namespace {

// Counts cross as 64 bits, but only the low 32 bits count, as a signed number.
int32_t countOf(int64_t raw) {
    // Example: 0x100000005 gives 5, and 0xFFFFFFFF gives -1, which every caller treats as no
    // entries.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(raw)));
}

std::optional<std::string> optionalText(const char* text) {
    return text == nullptr ? std::nullopt : std::optional<std::string>(util::sanitizeUtf8(text));
}

std::string requiredText(const char* text, const char* what) {
    if (text == nullptr) throw NullValueException(std::string("Merge result has no ") + what);
    return util::sanitizeUtf8(text);
}

// A count of zero or less yields an empty list without touching the array, so a null array is an
// error only when entries are promised; each entry must then be non-null.
std::vector<std::string> readGuids(const char* const* guids, int64_t rawCount, const char* what) {
    const int32_t count = countOf(rawCount);
    std::vector<std::string> out;
    if (count <= 0) return out;
    if (guids == nullptr) throw NullValueException(std::string("Merge result has no array of ") + what);
    out.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        out.push_back(requiredText(guids[i], what));
    return out;
}

int32_t kindOrdinal(uint32_t value) {
    // Only the range is checked here; the MergedNode constructor later makes 2 a folder and every
    // other value a bookmark.
    if (value >= util::enumCount<::dogear::Kind>())
        throw NullValueException("Merge result has an unknown node kind");
    return static_cast<int32_t>(value);
}

int32_t mergeStateOrdinal(uint32_t value) {
    // Passed on as an ordinal, which the MergedNode constructor turns into its own MergeState.
    if (value >= util::enumCount<::dogear::ResultMergeState>()) {
        throw NullValueException("Merge result has an unknown merge state");
    }
    return static_cast<int32_t>(value);
}

// A node waiting for its children: where it goes in its parent's list.
struct Pending {
    const ::dogear::MergedNode* node;
    // Index in readTree's order list of this node's parent; 0 for the root, whose entry is never
    // placed as a child.
    size_t parent;
    // Index of this node in its parent's children vector, which is presized so slots can be filled
    // out of order.
    size_t slot;
};

std::shared_ptr<MergedNode> readTree(const ::dogear::MergedNode& root) {
    // Parents before children; then built in reverse, so every child exists before its parent.
    std::vector<Pending> order{{&root, 0, 0}};
    // children[k] holds the slots for the node at order[k]; a node's children always sit later in
    // order, so the backward pass fills them before it reaches the node.
    std::vector<std::vector<std::shared_ptr<MergedNode>>> children;
    for (size_t next = 0; next < order.size(); ++next) {
        const ::dogear::MergedNode* node = order[next].node;
        const int32_t count = countOf(node->children_count);
        // This pass checks every node's array before any node is built, so a null children array
        // anywhere fails before any guid, kind or state error.
        if (count > 0 && node->children == nullptr)
            throw NullValueException("Merge result has no array of children");
        children.emplace_back(count > 0 ? static_cast<size_t>(count) : 0);
        for (int32_t i = 0; i < count; ++i)
            order.push_back({&node->children[i], next, static_cast<size_t>(i)});
    }
    // Example: a root with children a and b gives order root, a, b; b goes into slot 1 and a into
    // slot 0, then the root takes the filled vector and is returned.
    for (size_t index = order.size(); index-- > 0;) {
        const ::dogear::MergedNode& node = *order[index].node;
        auto built = std::make_shared<MergedNode>(
            std::move(children[index]), requiredText(node.guid, "guid"), kindOrdinal(node.kind),
            mergeStateOrdinal(node.merge_state), optionalText(node.old_local_guid),
            optionalText(node.old_remote_guid), optionalText(node.title), optionalText(node.url));
        if (index == 0) return built;
        children[order[index].parent][order[index].slot] = std::move(built);
    }
    return nullptr;
}

// Checks every node as readTree reads it, in the same order, so that a broken tree fails alike.
// Answers how many nodes below the structure folders it holds.
size_t checkedVisitCount(const ::dogear::MergedNode& root) {
    std::vector<const ::dogear::MergedNode*> order{&root};
    for (size_t next = 0; next < order.size(); ++next) {
        const ::dogear::MergedNode* node = order[next];
        const int32_t count = countOf(node->children_count);
        if (count > 0 && node->children == nullptr)
            throw NullValueException("Merge result has no array of children");
        for (int32_t i = 0; i < count; ++i)
            order.push_back(&node->children[i]);
    }
    size_t visits = 0;
    for (size_t index = order.size(); index-- > 0;) {
        const ::dogear::MergedNode& node = *order[index];
        if (node.guid == nullptr) throw NullValueException("Merge result has no guid");
        kindOrdinal(node.kind);
        mergeStateOrdinal(node.merge_state);
        // Structure folders get no visit in walkTree, so they are left out of the count that
        // beforeWalk receives.
        if (!MergedNode::isStructureGuid(node.guid)) ++visits;
    }
    return visits;
}

// Each call copies the node's strings anew; walkTree makes one per visit and drops it when that
// iteration ends.
MergedNode childlessNode(const ::dogear::MergedNode& node) {
    return MergedNode({}, requiredText(node.guid, "guid"), kindOrdinal(node.kind),
                      mergeStateOrdinal(node.merge_state), optionalText(node.old_local_guid),
                      optionalText(node.old_remote_guid), optionalText(node.title), optionalText(node.url));
}

// As MergedNode::walkThrough; siblings share one copy of their parent's guid.
void walkTree(const ::dogear::MergedNode& root, const MergedNode::Visitor& visitor) {
    using Parent = std::shared_ptr<const std::optional<std::string>>;
    // A stack: children are pushed last-first so the first child pops next, giving the same
    // preorder as MergedNode::walkThrough.
    std::vector<std::pair<const ::dogear::MergedNode*, Parent>> pending;
    // The root's parent is absent.
    pending.emplace_back(&root, std::make_shared<const std::optional<std::string>>());
    while (!pending.empty()) {
        auto [raw, parent] = std::move(pending.back());
        pending.pop_back();
        const MergedNode node = childlessNode(*raw);
        const bool structure = MergedNode::isStructureGuid(node.guid());
        if (!structure) visitor(node, *parent);
        const int32_t count = countOf(raw->children_count);
        if (count <= 0) continue;
        // Children of a structure folder get an absent parent, as walkThrough gives them.
        const Parent key = std::make_shared<const std::optional<std::string>>(
            structure ? std::nullopt : std::optional<std::string>(node.guid()));
        for (int32_t i = count; i-- > 0;)
            pending.emplace_back(&raw->children[i], key);
    }
}

// The guids deleted locally and remotely. The library answers a failed merge with nothing at
// all; it must never pass for an empty tree.
std::pair<std::vector<std::string>, std::vector<std::string>> deletionsOfMerge(
    const ::dogear::MergeResult& result) {
    if (result.root.guid == nullptr)
        throw NullValueException("The bookmark merge failed inside the merge library");
    return {readGuids(result.local_deletions, result.local_deletions_count, "locally deleted guids"),
            readGuids(result.remote_deletions, result.remote_deletions_count, "remotely deleted guids")};
}

}  // namespace

void walkMergeResult(const ::dogear::MergeResult& result, const BeforeMergeWalk& beforeWalk,
                     const MergedNode::Visitor& visitor) {
    // Deletions come first, so a failed merge throws before any tree work.
    auto [locallyDeleted, remotelyDeleted] = deletionsOfMerge(result);
    // The whole raw tree is checked before beforeWalk or the visitor runs, so a broken tree throws
    // with nothing handed out.
    const size_t visits = checkedVisitCount(result.root);
    // The result passed to beforeWalk carries a null tree; only the walk supplies nodes.
    BookmarksMergeResult withoutTree(nullptr, std::move(locallyDeleted), std::move(remotelyDeleted),
                                     result.has_unmerged_nodes);
    beforeWalk(withoutTree, visits);
    walkTree(result.root, visitor);
}

std::shared_ptr<BookmarksMergeResult> readMergeResult(const ::dogear::MergeResult& result) {
    auto [locallyDeleted, remotelyDeleted] = deletionsOfMerge(result);
    // Deletions are read first, so a failed merge throws before any node is built.
    auto root = readTree(result.root);
    return std::make_shared<BookmarksMergeResult>(std::move(root), std::move(locallyDeleted),
                                                  std::move(remotelyDeleted), result.has_unmerged_nodes);
}

}  // namespace com::kurno::sync::merge
