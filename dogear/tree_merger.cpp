#include "dogear/tree_merger.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "dogear/deduplicator.h"
#include "dogear/result_memory.h"

namespace kurno::dogear {
namespace {

bool sameText(const char* a, const char* b) {
    return a == nullptr || b == nullptr ? a == b : std::strcmp(a, b) == 0;
}

}  // namespace

TreeMerger::TreeMerger(MergeSession& session)
    : session_(session),
      localTree_(session, Side::Local),
      remoteTree_(session, Side::Remote),
      localGuids_(session),
      deletions_(session) {}

dogear_merge_result TreeMerger::merge() {
    deduplicateNewItems(session_, localTree_, remoteTree_, deletions_, localGuids_);
    markDeletedSubtrees(Side::Local);
    markDeletedSubtrees(Side::Remote);
    collectEntries();
    settleDeletionsOfUnknownGuids();
    findEntriesAbove(Side::Local);
    findEntriesAbove(Side::Remote);
    placeEntries();
    indexEntryChildren();
    openCycles();
    settleStates();
    releaseWorkingMemory();
    return emit();
}

// An item lies inside a deleted subtree when a folder above it, known only to this side, was
// deleted by the other side (or lies inside such a subtree itself). A folder the other side
// still holds shields what is below it: the other side moved it out before deleting.
void TreeMerger::markDeletedSubtrees(Side side) {
    enum : uint8_t { kInside = 1, kDeletedHere = 2 };
    const SideTree& sideTree = tree(side);
    const Side other = otherSide(side);
    auto& marks = state(side).insideDeletedSubtree;
    marks.assign(sideTree.size(), 0);
    for (uint32_t item : sideTree.topDown()) {
        const uint32_t parent = sideTree.parent(item);
        const bool inside = parent != SideTree::kMenu && (marks[parent] & kDeletedHere) != 0;
        const GuidId guid = currentGuid(side, item);
        const bool deletedHere = holderOf(other, guid) == kNoItem &&
                                 (inside || (deletions_.contains(other, guid) && !isRootFolder(side, item)));
        marks[item] = static_cast<uint8_t>((inside ? kInside : 0) | (deletedHere ? kDeletedHere : 0));
    }
    for (auto& mark : marks) {
        mark &= kInside;
    }
}

// A top-level folder as the caller placed it (not one hung there for lack of a parent).
bool TreeMerger::isRootFolder(Side side, uint32_t item) const {
    const GuidId declared = items(side).parentGuid[item];
    return items(side).isFolder(item) && declared != kNoGuid && isStructureGuid(declared);
}

// For an item that only this side holds.
bool TreeMerger::survives(Side side, uint32_t item) const {
    const SideItems& sideItems = items(side);
    if (deletions_.contains(otherSide(side), currentGuid(side, item))) {
        return isRootFolder(side, item) || (!sideItems.isFolder(item) && sideItems.needsMerge(item));
    }
    if (state(side).insideDeletedSubtree[item] != 0) {
        return sideItems.needsMerge(item);
    }
    return true;
}

// Entries come in a fixed order (remote items, then items only the local side holds, each in
// input order): children are listed in that order, so the result depends on nothing else.
void TreeMerger::collectEntries() {
    const SideItems& local = items(Side::Local);
    const SideItems& remote = items(Side::Remote);
    // Most items are on both sides: the larger side is close to the final count.
    entries_.reserve(std::max(local.size(), remote.size()) + 2);
    entries_.resize(2);
    entries_[kRootEntry].parent = kRootEntry;
    state(Side::Local).entryOf.assign(local.size(), kNoEntry);
    state(Side::Remote).entryOf.assign(remote.size(), kNoEntry);
    for (uint32_t item = 0; item < remote.size(); ++item) {
        if (localGuids_.holder(remote.guid[item]) != kNoItem || survives(Side::Remote, item)) {
            addEntry(Side::Remote, item);
        } else {
            remoteDeletions_.push_back(remote.guid[item]);
        }
    }
    for (uint32_t item = 0; item < local.size(); ++item) {
        const GuidId guid = localGuids_.current(item);
        const uint32_t counterpart = session_.itemOf(Side::Remote, guid);
        if (counterpart != kNoItem) {
            const uint32_t entry = state(Side::Remote).entryOf[counterpart];
            entries_[entry].local = item;
            entries_[entry].winner = winnerOf(item, counterpart);
            state(Side::Local).entryOf[item] = entry;
        } else if (survives(Side::Local, item)) {
            addEntry(Side::Local, item);
        } else {
            localDeletions_.push_back(guid);
        }
    }
}

void TreeMerger::addEntry(Side side, uint32_t item) {
    Entry entry;
    (side == Side::Local ? entry.local : entry.remote) = item;
    entry.winner = side;
    state(side).entryOf[item] = static_cast<uint32_t>(entries_.size());
    entries_.push_back(entry);
}

// Deletions of guids that no tree holds still end up in exactly one list. A local deletion goes
// to the server; a server deletion is never sent back (it would return with the next pull),
// so it goes to the local list, where deleting an absent item does nothing.
void TreeMerger::settleDeletionsOfUnknownGuids() {
    for (GuidId guid : deletions_.inOrder(Side::Local)) {
        if (session_.itemOf(Side::Remote, guid) == kNoItem && !deletions_.contains(Side::Remote, guid)) {
            remoteDeletions_.push_back(guid);
        }
    }
    for (GuidId guid : deletions_.inOrder(Side::Remote)) {
        if (localGuids_.holder(guid) == kNoItem && session_.itemOf(Side::Remote, guid) == kNoItem) {
            localDeletions_.push_back(guid);
        }
    }
}

Side TreeMerger::winnerOf(uint32_t localItem, uint32_t remoteItem) const {
    const SideItems& local = items(Side::Local);
    const SideItems& remote = items(Side::Remote);
    if (local.isFolder(localItem) != remote.isFolder(remoteItem)) {
        // A folder keeps whatever either side put into it.
        return local.isFolder(localItem) ? Side::Local : Side::Remote;
    }
    if (local.needsMerge(localItem) != remote.needsMerge(remoteItem)) {
        return local.needsMerge(localItem) ? Side::Local : Side::Remote;
    }
    return local.age[localItem] < remote.age[remoteItem] ? Side::Local : Side::Remote;
}

// Remembering the nearest entry above every item lets an item whose folders were all deleted
// find its new place in one step, however deep the deleted chain.
void TreeMerger::findEntriesAbove(Side side) {
    const SideTree& sideTree = tree(side);
    SideState& sideState = state(side);
    sideState.entryAbove.assign(sideTree.size(), SideTree::kMenu);
    for (uint32_t item : sideTree.topDown()) {
        const uint32_t parent = sideTree.parent(item);
        if (parent != SideTree::kMenu) {
            sideState.entryAbove[item] =
                sideState.entryOf[parent] != kNoEntry ? parent : sideState.entryAbove[parent];
        }
    }
}

void TreeMerger::placeEntries() {
    const auto any = [](uint32_t) { return true; };
    for (size_t entry = 2; entry < entries_.size(); ++entry) {
        entries_[entry].parent = firstParentCandidate(static_cast<uint32_t>(entry), any);
    }
}

// The parent each side gives the item, the winning side first; failing those, the nearest
// surviving folder above it on either side; failing everything, the menu.
template <class Acceptable>
uint32_t TreeMerger::firstParentCandidate(uint32_t entryIndex, const Acceptable& acceptable) const {
    const Entry& entry = entries_[entryIndex];
    Side sides[2] = {entry.winner, otherSide(entry.winner)};
    const size_t sideCount = sideIndex(entry, sides[1]) != kNoItem ? 2 : 1;
    for (size_t each = 0; each < sideCount; ++each) {
        const Side side = sides[each];
        const uint32_t item = sideIndex(entry, side);
        const uint32_t parent = tree(side).parent(item);
        uint32_t candidate = kNoEntry;
        if (parent == SideTree::kMenu) {
            // Hung from the menu for lack of a parent here: the other side may hold that parent.
            const uint32_t declared = entryForGuid(declaredParentGuid(side, item));
            if (declared != entryIndex) {
                candidate = declared;
            }
        } else {
            candidate = state(side).entryOf[parent];
        }
        if (candidate != kNoEntry && candidate != kRootEntry && isFolderEntry(candidate) &&
            acceptable(candidate)) {
            return candidate;
        }
    }
    for (size_t each = 0; each < sideCount; ++each) {
        const uint32_t ancestor = ancestorEntry(sides[each], sideIndex(entry, sides[each]), acceptable);
        if (ancestor != kNoEntry) {
            return ancestor;
        }
    }
    return kMenuEntry;
}

template <class Acceptable>
uint32_t TreeMerger::ancestorEntry(Side side, uint32_t item, const Acceptable& acceptable) const {
    const SideState& sideState = state(side);
    for (uint32_t above = sideState.entryAbove[item]; above != SideTree::kMenu;
         above = sideState.entryAbove[above]) {
        const uint32_t candidate = sideState.entryOf[above];
        if (acceptable(candidate)) {
            return candidate;
        }
    }
    return kNoEntry;
}

uint32_t TreeMerger::entryForGuid(GuidId guid) const {
    if (guid == kRootGuidId) {
        return kRootEntry;
    }
    if (guid == kMenuGuidId) {
        return kMenuEntry;
    }
    if (const uint32_t local = localGuids_.holder(guid); local != kNoItem) {
        return state(Side::Local).entryOf[local];
    }
    if (const uint32_t remote = session_.itemOf(Side::Remote, guid); remote != kNoItem) {
        return state(Side::Remote).entryOf[remote];
    }
    return kNoEntry;
}

// The parent's guid as the caller gave it, following renames; the menu for a top-level item.
GuidId TreeMerger::declaredParentGuid(Side side, uint32_t item) const {
    const GuidId declared = items(side).parentGuid[item];
    if (declared == kNoGuid || isStructureGuid(declared)) {
        return kMenuGuidId;
    }
    if (side == Side::Local) {
        const uint32_t found = localGuids_.original(declared);
        return found == kNoItem ? declared : localGuids_.current(found);
    }
    return declared;
}

bool TreeMerger::isFolderEntry(uint32_t entryIndex) const {
    if (entryIndex == kRootEntry || entryIndex == kMenuEntry) {
        return true;
    }
    const Entry& entry = entries_[entryIndex];
    return items(entry.winner).isFolder(sideIndex(entry, entry.winner));
}

GuidId TreeMerger::entryGuid(uint32_t entryIndex) const {
    if (entryIndex == kRootEntry) {
        return kRootGuidId;
    }
    if (entryIndex == kMenuEntry) {
        return kMenuGuidId;
    }
    const Entry& entry = entries_[entryIndex];
    return currentGuid(entry.winner, sideIndex(entry, entry.winner));
}

// Entries below each parent (the root holds only the menu), grouped by a counting sort.
void TreeMerger::indexEntryChildren() {
    const size_t count = entries_.size();
    childStart_.assign(count + 1, 0);
    for (size_t entry = 2; entry < count; ++entry) {
        ++childStart_[entries_[entry].parent];
    }
    for (size_t parent = 1; parent < count; ++parent) {
        childStart_[parent] += childStart_[parent - 1];
    }
    childStart_[count] = static_cast<uint32_t>(count - 2);
    children_.resize(count - 2);
    for (size_t entry = count; entry-- > 2;) {
        children_[--childStart_[entries_[entry].parent]] = static_cast<uint32_t>(entry);
    }
}

// Each side's tree is acyclic, but taking parents from both sides can close a loop (each side
// moved one folder into the other). Walking up from an item that the menu cannot reach, the
// first item met twice is on the loop; it moves to its next candidate the menu already reaches.
void TreeMerger::openCycles() {
    const size_t count = entries_.size();
    std::vector<char> reachable(count, 0);
    reachable[kRootEntry] = 1;
    std::vector<uint32_t> pending;
    const auto markFrom = [&](uint32_t start) {
        pending.assign(1, start);
        while (!pending.empty()) {
            const uint32_t current = pending.back();
            pending.pop_back();
            reachable[current] = 1;
            for (uint32_t at = childStart_[current]; at < childStart_[current + 1]; ++at) {
                if (!reachable[children_[at]]) {
                    pending.push_back(children_[at]);
                }
            }
        }
    };
    markFrom(kMenuEntry);
    bool moved = false;
    std::vector<uint32_t> walkOf;
    uint32_t walk = 0;
    for (size_t start = 2; start < count; ++start) {
        if (reachable[start]) {
            continue;
        }
        if (walkOf.empty()) {
            walkOf.assign(count, 0);
        }
        ++walk;
        auto current = static_cast<uint32_t>(start);
        while (walkOf[current] != walk) {
            walkOf[current] = walk;
            current = entries_[current].parent;
        }
        entries_[current].parent =
            firstParentCandidate(current, [&](uint32_t candidate) { return reachable[candidate] != 0; });
        moved = true;
        markFrom(current);
    }
    if (moved) {
        indexEntryChildren();
    }
}

void TreeMerger::settleStates() {
    for (size_t entry = 2; entry < entries_.size(); ++entry) {
        entries_[entry].state = static_cast<uint8_t>(stateOf(entries_[entry]));
    }
}

// The state tells the caller which sides must take the merged node: "Local" states go to the
// remote side, "Remote" states to the local side, "WithNew...Structure" also to the side named.
dogear_merge_state TreeMerger::stateOf(const Entry& entry) const {
    if (entry.local == kNoItem) {
        return sideStructureDiffers(entry, Side::Remote) ? DogearStateRemoteOnlyWithNewRemoteStructure
                                                         : DogearStateRemoteOnly;
    }
    if (entry.remote == kNoItem) {
        return sideStructureDiffers(entry, Side::Local) ? DogearStateLocalOnlyWithNewLocalStructure
                                                        : DogearStateLocalOnly;
    }
    const SideItems& local = items(Side::Local);
    const SideItems& remote = items(Side::Remote);
    const bool localMoves = sideStructureDiffers(entry, Side::Local);
    const bool remoteMoves = sideStructureDiffers(entry, Side::Remote);
    const bool valuesDiffer = local.isFolder(entry.local) != remote.isFolder(entry.remote) ||
                              !sameText(local.title[entry.local], remote.title[entry.remote]) ||
                              !sameText(local.url[entry.local], remote.url[entry.remote]);
    const bool changed = local.needsMerge(entry.local) || remote.needsMerge(entry.remote) || valuesDiffer;
    if (!changed && !remoteMoves) {
        return localMoves ? DogearStateUnchangedWithNewLocalStructure : DogearStateUnchanged;
    }
    if (entry.winner == Side::Local) {
        return localMoves ? DogearStateLocalWithNewLocalStructure : DogearStateLocal;
    }
    return remoteMoves ? DogearStateRemoteWithNewRemoteStructure : DogearStateRemote;
}

bool TreeMerger::sideStructureDiffers(const Entry& entry, Side side) const {
    return entryGuid(entry.parent) != declaredParentGuid(side, sideIndex(entry, side));
}

// What the result needs is settled; the rest goes before the result's block is taken.
void TreeMerger::releaseWorkingMemory() {
    sides_ = {};
    localTree_ = SideTree{};
    remoteTree_ = SideTree{};
    session_.guids().dropIndex();
    session_.dropLookups();
}

dogear_merge_result TreeMerger::emit() {
    const size_t count = entries_.size();
    const ResultBlock block = allocateResultBlock(count - 1, localDeletions_.size(), remoteDeletions_.size());
    const GuidTable& guids = session_.guids();
    const auto childrenOf = [&](uint32_t entry, dogear_merged_node& node) {
        const uint32_t first = childStart_[entry];
        const uint32_t end = childStart_[entry + 1];
        node.children = first == end ? nullptr : block.nodes + 1 + first;
        node.children_count = static_cast<int64_t>(end - first);
    };
    dogear_merge_result result{};
    result.root = dogear_merged_node{guids.text(kRootGuidId),
                                     DogearStateUnchanged,
                                     block.nodes,
                                     1,
                                     DogearKindFolder,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};
    block.nodes[0] = dogear_merged_node{guids.text(kMenuGuidId),
                                        DogearStateUnchanged,
                                        nullptr,
                                        0,
                                        DogearKindFolder,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    childrenOf(kMenuEntry, block.nodes[0]);
    for (size_t at = 0; at + 2 < count; ++at) {
        const uint32_t index = children_[at];
        const Entry& entry = entries_[index];
        const SideItems& winner = items(entry.winner);
        const uint32_t item = sideIndex(entry, entry.winner);
        const GuidId guid = currentGuid(entry.winner, item);
        const bool isFolder = winner.isFolder(item);
        const bool renamed = entry.local != kNoItem && items(Side::Local).guid[entry.local] != guid;
        dogear_merged_node& node = block.nodes[1 + at];
        node = dogear_merged_node{guids.text(guid),
                                  static_cast<dogear_merge_state>(entry.state),
                                  nullptr,
                                  0,
                                  isFolder ? DogearKindFolder : DogearKindBookmark,
                                  winner.title[item],
                                  isFolder ? nullptr : winner.url[item],
                                  renamed ? guids.text(items(Side::Local).guid[entry.local]) : nullptr,
                                  nullptr};
        childrenOf(index, node);
    }
    for (size_t at = 0; at < localDeletions_.size(); ++at) {
        block.localDeletions[at] = guids.text(localDeletions_[at]);
    }
    for (size_t at = 0; at < remoteDeletions_.size(); ++at) {
        block.remoteDeletions[at] = guids.text(remoteDeletions_[at]);
    }
    result.local_deletions = block.localDeletions;
    result.local_deletions_count = static_cast<int64_t>(localDeletions_.size());
    result.remote_deletions = block.remoteDeletions;
    result.remote_deletions_count = static_cast<int64_t>(remoteDeletions_.size());
    const SideItems& local = items(Side::Local);
    const SideItems& remote = items(Side::Remote);
    result.has_unmerged_nodes =
        local.rejectedItems + remote.rejectedItems + local.droppedDuplicates + remote.droppedDuplicates > 0;
    // From here on the texts belong to the result.
    session_.arena().release();
    return result;
}

}  // namespace kurno::dogear
