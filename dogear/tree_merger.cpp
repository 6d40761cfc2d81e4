#include "dogear/tree_merger.h"

#include <utility>

#include "dogear/deduplicator.h"

namespace kurno::dogear {
namespace {

bool valuesDiffer(const InputItem& local, const InputItem& remote) {
    return local.isFolder != remote.isFolder || local.title != remote.title || local.url != remote.url;
}

}  // namespace

TreeMerger::TreeMerger(MergeInput input)
    : input_(std::move(input)),
      local_(std::move(input_.local.items)),
      remote_(std::move(input_.remote.items)) {}

MergedTree mergeTrees(MergeInput input) {
    return TreeMerger(std::move(input)).merge();
}

MergedTree TreeMerger::merge() {
    keepDeletionsOfAbsentItems(input_);
    deduplicateNewItems(local_, remote_, deletions(Side::Local), deletions(Side::Remote));
    markDeletedSubtrees(Side::Local);
    markDeletedSubtrees(Side::Remote);
    collectEntries();
    settleDeletionsOfUnknownGuids();
    placeEntries();
    openCycles();
    emitItems();
    out_.hasUnmergedNodes = input_.local.rejectedItems + input_.remote.rejectedItems +
                                local_.droppedDuplicates() + remote_.droppedDuplicates() >
                            0;
    return std::move(out_);
}

// A side cannot delete what it still holds, and nobody deletes the structure folders.
void TreeMerger::keepDeletionsOfAbsentItems(const MergeInput& input) {
    for (Side side : {Side::Local, Side::Remote}) {
        for (const auto& guid : input.side(side).deletions) {
            if (!isStructureGuid(guid) && !tree(side).contains(guid)) {
                deletions_[static_cast<size_t>(side)].add(guid);
            }
        }
    }
}

// An item lies inside a deleted subtree when a folder above it, known only to this side, was
// deleted by the other side (or lies inside such a subtree itself). A folder the other side
// still holds shields what is below it: the other side moved it out before deleting.
void TreeMerger::markDeletedSubtrees(Side side) {
    const SideTree& sideTree = tree(side);
    const SideTree& otherTree = tree(otherSide(side));
    const OrderedGuidSet& otherDeletions = deletions(otherSide(side));
    auto& inside = insideDeletedSubtree_[static_cast<size_t>(side)];
    inside.assign(sideTree.size(), 0);
    std::vector<int> pending(sideTree.children(SideTree::kMenu));
    while (!pending.empty()) {
        const int folder = pending.back();
        pending.pop_back();
        const auto& guid = sideTree.guid(folder);
        const bool deletedHere =
            !otherTree.contains(guid) && (inside[static_cast<size_t>(folder)] ||
                                          (otherDeletions.contains(guid) && !sideTree.isRootFolder(folder)));
        for (int child : sideTree.children(folder)) {
            inside[static_cast<size_t>(child)] = deletedHere;
            pending.push_back(child);
        }
    }
}

// For an item that only this side holds.
bool TreeMerger::survives(Side side, int index) const {
    const SideTree& sideTree = tree(side);
    const InputItem& item = sideTree.item(index);
    if (deletions(otherSide(side)).contains(sideTree.guid(index))) {
        return sideTree.isRootFolder(index) || (!item.isFolder && item.needsMerge);
    }
    if (insideDeletedSubtree_[static_cast<size_t>(side)][static_cast<size_t>(index)]) {
        return item.needsMerge;
    }
    return true;
}

// Entries come in a fixed order (remote items, then items only the local side holds, each in
// input order): children are listed in that order, so the result depends on nothing else.
void TreeMerger::collectEntries() {
    entries_.resize(2);
    entries_[MergedTree::kRoot].parent = MergedTree::kRoot;
    entryOf(Side::Local).assign(local_.size(), kNoEntry);
    entryOf(Side::Remote).assign(remote_.size(), kNoEntry);
    for (int index = 0; index < static_cast<int>(remote_.size()); ++index) {
        if (local_.contains(remote_.guid(index)) || survives(Side::Remote, index)) {
            addEntry(Side::Remote, index);
        } else {
            deleteOnSide(Side::Remote, index);
        }
    }
    for (int index = 0; index < static_cast<int>(local_.size()); ++index) {
        const int counterpart = remote_.find(local_.guid(index));
        if (counterpart != SideTree::kNone) {
            const int entry = entryOf(Side::Remote)[static_cast<size_t>(counterpart)];
            entries_[static_cast<size_t>(entry)].local = index;
            entries_[static_cast<size_t>(entry)].winner = winnerOf(index, counterpart);
            entryOf(Side::Local)[static_cast<size_t>(index)] = entry;
        } else if (survives(Side::Local, index)) {
            addEntry(Side::Local, index);
        } else {
            deleteOnSide(Side::Local, index);
        }
    }
}

void TreeMerger::addEntry(Side side, int index) {
    Entry entry;
    (side == Side::Local ? entry.local : entry.remote) = index;
    entry.winner = side;
    const int entryIndex = static_cast<int>(entries_.size());
    entries_.push_back(entry);
    entryOf(side)[static_cast<size_t>(index)] = entryIndex;
}

void TreeMerger::deleteOnSide(Side side, int index) {
    auto& list = side == Side::Local ? out_.localDeletions : out_.remoteDeletions;
    list.push_back(tree(side).guid(index));
}

// Deletions of guids that no tree holds still end up in exactly one list. A local deletion goes
// to the server; a server deletion is never sent back (it would return with the next pull),
// so it goes to the local list, where deleting an absent item does nothing.
void TreeMerger::settleDeletionsOfUnknownGuids() {
    for (const auto& guid : deletions(Side::Local).inOrder()) {
        if (!remote_.contains(guid) && !deletions(Side::Remote).contains(guid)) {
            out_.remoteDeletions.push_back(guid);
        }
    }
    for (const auto& guid : deletions(Side::Remote).inOrder()) {
        if (!local_.contains(guid) && !remote_.contains(guid)) {
            out_.localDeletions.push_back(guid);
        }
    }
}

Side TreeMerger::winnerOf(int localIndex, int remoteIndex) const {
    const InputItem& local = local_.item(localIndex);
    const InputItem& remote = remote_.item(remoteIndex);
    if (local.isFolder != remote.isFolder) {
        // A folder keeps whatever either side put into it.
        return local.isFolder ? Side::Local : Side::Remote;
    }
    if (local.needsMerge != remote.needsMerge) {
        return local.needsMerge ? Side::Local : Side::Remote;
    }
    return local.age < remote.age ? Side::Local : Side::Remote;
}

void TreeMerger::placeEntries() {
    const auto any = [](int) { return true; };
    for (size_t entry = 2; entry < entries_.size(); ++entry) {
        entries_[entry].parent = firstParentCandidate(static_cast<int>(entry), any);
    }
}

// The parent each side gives the item, the winning side first; failing those, the nearest
// surviving folder above it on either side; failing everything, the menu.
int TreeMerger::firstParentCandidate(int entryIndex, const std::function<bool(int)>& acceptable) const {
    const Entry& entry = entries_[static_cast<size_t>(entryIndex)];
    std::vector<Side> sides{entry.winner};
    if (sideIndex(entry, otherSide(entry.winner)) != SideTree::kNone) {
        sides.push_back(otherSide(entry.winner));
    }
    for (Side side : sides) {
        const SideTree& sideTree = tree(side);
        const int index = sideIndex(entry, side);
        const int parent = sideTree.parent(index);
        int candidate = kNoEntry;
        if (parent == SideTree::kMenu) {
            // Hung from the menu for lack of a parent here: the other side may hold that parent.
            const int declared = entryForGuid(sideTree.declaredParentGuid(index));
            if (declared != entryIndex) {
                candidate = declared;
            }
        } else {
            candidate = entryOf_[static_cast<size_t>(side)][static_cast<size_t>(parent)];
        }
        if (candidate != kNoEntry && candidate != MergedTree::kRoot && isFolderEntry(candidate) &&
            acceptable(candidate)) {
            return candidate;
        }
    }
    for (Side side : sides) {
        const int ancestor = ancestorEntry(side, sideIndex(entry, side), acceptable);
        if (ancestor != kNoEntry) {
            return ancestor;
        }
    }
    return MergedTree::kMenu;
}

int TreeMerger::ancestorEntry(Side side, int index, const std::function<bool(int)>& acceptable) const {
    const SideTree& sideTree = tree(side);
    const auto& entries = entryOf_[static_cast<size_t>(side)];
    for (int current = sideTree.parent(index); current != SideTree::kMenu;
         current = sideTree.parent(current)) {
        const int candidate = entries[static_cast<size_t>(current)];
        if (candidate != kNoEntry && acceptable(candidate)) {
            return candidate;
        }
    }
    return kNoEntry;
}

int TreeMerger::entryForGuid(std::string_view guid) const {
    if (guid == kRootGuid) {
        return MergedTree::kRoot;
    }
    if (guid == kMenuGuid) {
        return MergedTree::kMenu;
    }
    for (Side side : {Side::Local, Side::Remote}) {
        const int index = tree(side).find(guid);
        if (index != SideTree::kNone) {
            return entryOf_[static_cast<size_t>(side)][static_cast<size_t>(index)];
        }
    }
    return kNoEntry;
}

bool TreeMerger::isFolderEntry(int entryIndex) const {
    if (entryIndex == MergedTree::kRoot || entryIndex == MergedTree::kMenu) {
        return true;
    }
    return winnerItem(entries_[static_cast<size_t>(entryIndex)]).isFolder;
}

const InputItem& TreeMerger::winnerItem(const Entry& entry) const {
    return tree(entry.winner).item(sideIndex(entry, entry.winner));
}

// Each side's tree is acyclic, but taking parents from both sides can close a loop (each side
// moved one folder into the other). Walking up from an item that the menu cannot reach, the
// first item met twice is on the loop; it moves to its next candidate the menu already reaches.
void TreeMerger::openCycles() {
    const size_t count = entries_.size();
    std::vector<std::vector<int>> children(count);
    for (size_t entry = 2; entry < count; ++entry) {
        children[static_cast<size_t>(entries_[entry].parent)].push_back(static_cast<int>(entry));
    }
    std::vector<char> reachable(count, 0);
    reachable[MergedTree::kRoot] = 1;
    const auto markFrom = [&](int start) {
        std::vector<int> pending{start};
        while (!pending.empty()) {
            const int current = pending.back();
            pending.pop_back();
            reachable[static_cast<size_t>(current)] = 1;
            for (int child : children[static_cast<size_t>(current)]) {
                if (!reachable[static_cast<size_t>(child)]) {
                    pending.push_back(child);
                }
            }
        }
    };
    markFrom(MergedTree::kMenu);
    std::vector<size_t> walkOf(count, 0);
    size_t walk = 0;
    for (size_t start = 2; start < count; ++start) {
        if (reachable[start]) {
            continue;
        }
        ++walk;
        int current = static_cast<int>(start);
        while (walkOf[static_cast<size_t>(current)] != walk) {
            walkOf[static_cast<size_t>(current)] = walk;
            current = entries_[static_cast<size_t>(current)].parent;
        }
        entries_[static_cast<size_t>(current)].parent = firstParentCandidate(
            current, [&](int candidate) { return reachable[static_cast<size_t>(candidate)] != 0; });
        markFrom(current);
    }
}

void TreeMerger::emitItems() {
    out_.items.resize(entries_.size());
    out_.items[MergedTree::kRoot].guid = kRootGuid;
    out_.items[MergedTree::kMenu].guid = kMenuGuid;
    out_.items[MergedTree::kRoot].isFolder = true;
    out_.items[MergedTree::kMenu].isFolder = true;
    out_.items[MergedTree::kRoot].children.push_back(MergedTree::kMenu);
    for (size_t index = 2; index < entries_.size(); ++index) {
        const Entry& entry = entries_[index];
        const InputItem& winner = winnerItem(entry);
        MergedItem& item = out_.items[index];
        item.guid = entryGuid(static_cast<int>(index));
        item.isFolder = winner.isFolder;
        item.title = winner.title;
        item.url = winner.isFolder ? std::nullopt : winner.url;
        item.state = stateOf(entry);
        if (entry.local != SideTree::kNone && local_.item(entry.local).guid != item.guid) {
            item.oldLocalGuid = local_.item(entry.local).guid;
        }
        out_.items[static_cast<size_t>(entry.parent)].children.push_back(static_cast<int>(index));
    }
}

// The state tells the caller which sides must take the merged node: "Local" states go to the
// remote side, "Remote" states to the local side, "WithNew...Structure" also to the side named.
dogear_merge_state TreeMerger::stateOf(const Entry& entry) const {
    if (entry.local == SideTree::kNone) {
        return sideStructureDiffers(entry, Side::Remote) ? DogearStateRemoteOnlyWithNewRemoteStructure
                                                         : DogearStateRemoteOnly;
    }
    if (entry.remote == SideTree::kNone) {
        return sideStructureDiffers(entry, Side::Local) ? DogearStateLocalOnlyWithNewLocalStructure
                                                        : DogearStateLocalOnly;
    }
    const InputItem& local = local_.item(entry.local);
    const InputItem& remote = remote_.item(entry.remote);
    const bool localMoves = sideStructureDiffers(entry, Side::Local);
    const bool remoteMoves = sideStructureDiffers(entry, Side::Remote);
    const bool changed = local.needsMerge || remote.needsMerge || valuesDiffer(local, remote);
    if (!changed && !remoteMoves) {
        return localMoves ? DogearStateUnchangedWithNewLocalStructure : DogearStateUnchanged;
    }
    if (entry.winner == Side::Local) {
        return localMoves ? DogearStateLocalWithNewLocalStructure : DogearStateLocal;
    }
    return remoteMoves ? DogearStateRemoteWithNewRemoteStructure : DogearStateRemote;
}

bool TreeMerger::sideStructureDiffers(const Entry& entry, Side side) const {
    return entryGuid(entry.parent) != tree(side).declaredParentGuid(sideIndex(entry, side));
}

std::string_view TreeMerger::entryGuid(int entryIndex) const {
    if (entryIndex == MergedTree::kRoot) {
        return kRootGuid;
    }
    if (entryIndex == MergedTree::kMenu) {
        return kMenuGuid;
    }
    const Entry& entry = entries_[static_cast<size_t>(entryIndex)];
    return tree(entry.winner).guid(sideIndex(entry, entry.winner));
}

}  // namespace kurno::dogear
