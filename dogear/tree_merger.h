#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dogear/dogear.h"
#include "dogear/local_guids.h"
#include "dogear/merge_session.h"
#include "dogear/side_tree.h"

namespace kurno::dogear {

// The three-way merge of one local and one remote tree. Rules, in the order they apply:
// - Items are matched by guid; new items that both sides created alike are deduplicated first.
// - An item on both sides survives. Its title, url and parent come from the side that changed
//   it since the last sync; when both or neither did, from the newer side, ties to the remote.
//   A folder on one side and a bookmark on the other stays a folder.
// - An item on one side only is new unless the other side deleted it or one of its folders.
//   A deleted bookmark that changed on its side comes back; a deleted folder stays deleted, and
//   of its subtree only the items changed on their side survive, moved to the nearest surviving
//   folder. The top-level folders are never deleted.
// - Whatever does not survive goes to the deletion list of the side that still has it.
// Everything runs without recursion and in time linear in the input (but for hashing): trees
// come from outside and may be arbitrarily deep.
class TreeMerger {
public:
    explicit TreeMerger(MergeSession& session);
    // The result takes the session's texts over.
    dogear_merge_result merge();

private:
    static constexpr uint32_t kNoEntry = UINT32_MAX;
    static constexpr uint32_t kRootEntry = 0;
    static constexpr uint32_t kMenuEntry = 1;

    // One node of the merged tree: the items it merges and where it goes.
    struct Entry {
        uint32_t local = kNoItem;
        uint32_t remote = kNoItem;
        uint32_t parent = kMenuEntry;
        Side winner = Side::Remote;
        uint8_t state = DogearStateUnchanged;
    };

    struct SideState {
        std::vector<uint8_t> insideDeletedSubtree;
        std::vector<uint32_t> entryOf;
        // The nearest item above that is an entry, or SideTree::kMenu.
        std::vector<uint32_t> entryAbove;
    };

    const SideItems& items(Side side) const { return session_.items(side); }
    const SideTree& tree(Side side) const { return side == Side::Local ? localTree_ : remoteTree_; }
    SideState& state(Side side) { return sides_[static_cast<size_t>(side)]; }
    const SideState& state(Side side) const { return sides_[static_cast<size_t>(side)]; }
    uint32_t sideIndex(const Entry& entry, Side side) const {
        return side == Side::Local ? entry.local : entry.remote;
    }
    GuidId currentGuid(Side side, uint32_t item) const {
        return side == Side::Local ? localGuids_.current(item) : items(Side::Remote).guid[item];
    }
    uint32_t holderOf(Side side, GuidId guid) const {
        return side == Side::Local ? localGuids_.holder(guid) : session_.itemOf(Side::Remote, guid);
    }

    void markDeletedSubtrees(Side side);
    bool isRootFolder(Side side, uint32_t item) const;
    bool survives(Side side, uint32_t item) const;
    void collectEntries();
    void addEntry(Side side, uint32_t item);
    void settleDeletionsOfUnknownGuids();
    Side winnerOf(uint32_t localItem, uint32_t remoteItem) const;
    void findEntriesAbove(Side side);
    void placeEntries();
    template <class Acceptable>
    uint32_t firstParentCandidate(uint32_t entryIndex, const Acceptable& acceptable) const;
    template <class Acceptable>
    uint32_t ancestorEntry(Side side, uint32_t item, const Acceptable& acceptable) const;
    void indexEntryChildren();
    void openCycles();
    bool isFolderEntry(uint32_t entryIndex) const;
    GuidId entryGuid(uint32_t entryIndex) const;
    uint32_t entryForGuid(GuidId guid) const;
    GuidId declaredParentGuid(Side side, uint32_t item) const;
    void settleStates();
    dogear_merge_state stateOf(const Entry& entry) const;
    bool sideStructureDiffers(const Entry& entry, Side side) const;
    void releaseWorkingMemory();
    dogear_merge_result emit();

    MergeSession& session_;
    SideTree localTree_;
    SideTree remoteTree_;
    LocalGuids localGuids_;
    Deletions deletions_;
    std::array<SideState, 2> sides_;
    std::vector<Entry> entries_;
    std::vector<GuidId> localDeletions_;
    std::vector<GuidId> remoteDeletions_;
    // The merged tree's children: entry indices grouped by parent, each group in entry order.
    std::vector<uint32_t> childStart_;
    std::vector<uint32_t> children_;
};

}  // namespace kurno::dogear
