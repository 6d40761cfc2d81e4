/*
 * Holds one node of a merged bookmark tree with the children it owns, and walks, prints and
 * releases such trees with explicit stacks so depth never grows the call stack. The constructor
 * turns the library's raw kind and merge-state numbers into enums and rejects unknown states.
 * walkThrough and walkThroughReleasing share one preorder and one rule: the root and menu
 * structure folders get no visit, and their children get an absent parent. The destructor and
 * walkThroughReleasing both take subtrees apart from a list, so freeing a deep chain never nests
 * destructor calls.
 */
#include "sync/merge/merged_node.h"

#include <stdexcept>
#include <utility>

namespace com::kurno::sync::merge {
namespace {

// Compared exactly, byte for byte, by isStructureGuid.
constexpr std::string_view kRootGuid = "root________";
constexpr std::string_view kMenuGuid = "menu________";

MergedNode::MergeState stateOfOrdinal(int32_t ordinal) {
    // Example: 10 throws "Index 10 out of bounds for length 10", and so does -1; 0 to 9 map in
    // enum order, so 8 is Unchanged.
    if (ordinal < 0 || static_cast<size_t>(ordinal) >= util::enumCount<MergedNode::MergeState>()) {
        throw std::out_of_range("Index " + std::to_string(ordinal) + " out of bounds for length " +
                                std::to_string(util::enumCount<MergedNode::MergeState>()));
    }
    return static_cast<MergedNode::MergeState>(ordinal);
}

void appendText(std::string& out, const std::optional<std::string>& text) {
    // An absent value prints as the word null, so an absent title and the title "null" read the
    // same.
    out += text ? *text : "null";
}

}  // namespace

MergedNode::MergedNode(std::vector<std::shared_ptr<MergedNode>> children, std::string guid, int32_t kind,
                       int32_t mergeState, std::optional<std::string> oldLocalGuid,
                       std::optional<std::string> oldRemoteGuid, std::optional<std::string> title,
                       std::optional<std::string> url)
    : children_(std::move(children)),
      guid_(std::move(guid)),
      kind_(kind == kFolderKind ? Kind::Folder : Kind::Bookmark),
      mergeState_(stateOfOrdinal(mergeState)),
      oldLocalGuid_(std::move(oldLocalGuid)),
      oldRemoteGuid_(std::move(oldRemoteGuid)),
      title_(std::move(title)),
      url_(std::move(url)) {}

// Releasing a deep tree node by node would recurse once per level; take the subtrees over
// instead and release them from a list.
MergedNode::~MergedNode() {
    // The node's own children move into the list, so this destructor releases the first level
    // itself.
    std::vector<std::shared_ptr<MergedNode>> pending = std::move(children_);
    while (!pending.empty()) {
        std::shared_ptr<MergedNode> node = std::move(pending.back());
        pending.pop_back();
        // A node held only by this list is taken apart: its children join the list and its vector
        // is emptied, so when it is freed at the end of the iteration its own destructor has
        // nothing below it. A node still shared elsewhere just loses one reference and keeps its
        // subtree.
        if (node && node.use_count() == 1) {
            for (auto& child : node->children_)
                pending.push_back(std::move(child));
            node->children_.clear();
        }
    }
}

bool MergedNode::isStructureGuid(std::string_view guid) {
    return guid == kRootGuid || guid == kMenuGuid;
}

std::string_view mergeStateText(MergedNode::MergeState state) {
    // States come in pairs that share a text: each Only variant prints as its plain counterpart.
    switch (state) {
        case MergedNode::MergeState::LocalOnly:
        case MergedNode::MergeState::Local:
            return "(Local, Local)";
        case MergedNode::MergeState::LocalOnlyWithNewLocalStructure:
        case MergedNode::MergeState::LocalWithNewLocalStructure:
            return "(Local, New)";
        case MergedNode::MergeState::RemoteOnly:
        case MergedNode::MergeState::Remote:
            return "(Remote, Remote)";
        case MergedNode::MergeState::RemoteOnlyWithNewRemoteStructure:
        case MergedNode::MergeState::RemoteWithNewRemoteStructure:
            return "(Remote, New)";
        case MergedNode::MergeState::Unchanged:
            return "(Unchanged, Unchanged)";
        case MergedNode::MergeState::UnchangedWithNewLocalStructure:
            return "(Unchanged, New)";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

void MergedNode::appendOwnLine(std::string& out, const std::string& indent) const {
    out += indent;
    // Folder lines show only guid and title; the merge state and old guids are printed for
    // bookmarks alone.
    if (kind_ == Kind::Folder) {
        out += "\U0001F4C2 ";
        out += guid_;
        out += " title:";
        appendText(out, title_);
        return;
    }
    out += "\U0001F516 title:";
    appendText(out, title_);
    out += " url:";
    appendText(out, url_);
    out += " state:";
    out += mergeStateText(mergeState_);
    out += " guid:";
    out += guid_;
    out += " oldLocalGuid:";
    appendText(out, oldLocalGuid_);
    out += " oldRemoteGuid:";
    appendText(out, oldRemoteGuid_);
}

// A folder's children follow it, each on a new line, with "| " more indent per level.
std::string MergedNode::toString(const std::string& indent) const {
    std::string out;
    std::vector<std::pair<const MergedNode*, std::string>> pending{{this, indent}};
    bool first = true;
    // Children are pushed last-first so the first child pops next, giving parents first and
    // children in order; a newline goes between lines, never after the last.
    while (!pending.empty()) {
        auto [node, nodeIndent] = std::move(pending.back());
        pending.pop_back();
        if (!first) out += '\n';
        first = false;
        node->appendOwnLine(out, nodeIndent);
        // A non-folder's children are never printed, even if it has some.
        if (node->kind_ != Kind::Folder) continue;
        for (auto child = node->children_.rbegin(); child != node->children_.rend(); ++child) {
            pending.emplace_back(child->get(), nodeIndent + "| ");
        }
    }
    return out;
}

void MergedNode::walkThrough(const std::optional<std::string>& parentGuid, const Visitor& visitor) const {
    // Each pending entry holds its own copy of its parent's guid.
    std::vector<std::pair<const MergedNode*, std::optional<std::string>>> pending{{this, parentGuid}};
    while (!pending.empty()) {
        auto [node, parent] = std::move(pending.back());
        pending.pop_back();
        const bool structure = isStructureGuid(node->guid_);
        // A structure node's key is absent, so the node gets no visit and its children receive an
        // absent parent guid.
        std::optional<std::string> key = structure ? std::nullopt : std::optional<std::string>(node->guid_);
        if (key) visitor(*node, parent);
        for (auto child = node->children_.rbegin(); child != node->children_.rend(); ++child) {
            pending.emplace_back(child->get(), key);
        }
    }
}

// Siblings share one copy of their parent's guid.
void MergedNode::walkThroughReleasing(std::shared_ptr<MergedNode> root,
                                      const std::optional<std::string>& parentGuid, const Visitor& visitor) {
    using Parent = std::shared_ptr<const std::optional<std::string>>;
    std::vector<std::pair<std::shared_ptr<MergedNode>, Parent>> pending;
    pending.emplace_back(std::move(root), std::make_shared<const std::optional<std::string>>(parentGuid));
    while (!pending.empty()) {
        auto [node, parent] = std::move(pending.back());
        pending.pop_back();
        const bool structure = isStructureGuid(node->guid_);
        if (!structure) visitor(*node, *parent);
        // A leaf is freed when its entry goes out of scope at the end of this iteration.
        if (node->children_.empty()) continue;
        const Parent key = std::make_shared<const std::optional<std::string>>(
            structure ? std::nullopt : std::optional<std::string>(node->guid_));
        // The key and the children are taken before the reset, because dropping the sole reference
        // destroys the node; its children vector is empty by then, so nothing below it goes with
        // it.
        std::vector<std::shared_ptr<MergedNode>> children = std::move(node->children_);
        node.reset();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(std::move(*child), key);
    }
}

}  // namespace com::kurno::sync::merge
