#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "dogear/merge_input.h"
#include "dogear/merged_tree.h"
#include "dogear/ordered_guid_set.h"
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
// Everything runs without recursion: trees come from outside and may be arbitrarily deep.
class TreeMerger {
public:
    explicit TreeMerger(MergeInput input);
    MergedTree merge();

private:
    static constexpr int kNoEntry = -1;

    struct Entry {
        int local = SideTree::kNone;
        int remote = SideTree::kNone;
        Side winner = Side::Remote;
        int parent = MergedTree::kMenu;
    };

    SideTree& tree(Side side) { return side == Side::Local ? local_ : remote_; }
    const SideTree& tree(Side side) const { return side == Side::Local ? local_ : remote_; }
    int sideIndex(const Entry& entry, Side side) const {
        return side == Side::Local ? entry.local : entry.remote;
    }
    std::vector<int>& entryOf(Side side) { return entryOf_[static_cast<size_t>(side)]; }
    const OrderedGuidSet& deletions(Side side) const { return deletions_[static_cast<size_t>(side)]; }

    void keepDeletionsOfAbsentItems(const MergeInput& input);
    void markDeletedSubtrees(Side side);
    bool survives(Side side, int index) const;
    void collectEntries();
    void addEntry(Side side, int index);
    void deleteOnSide(Side side, int index);
    void settleDeletionsOfUnknownGuids();
    Side winnerOf(int localIndex, int remoteIndex) const;
    void placeEntries();
    int firstParentCandidate(int entryIndex, const std::function<bool(int)>& acceptable) const;
    int ancestorEntry(Side side, int index, const std::function<bool(int)>& acceptable) const;
    void openCycles();
    bool isFolderEntry(int entryIndex) const;
    const InputItem& winnerItem(const Entry& entry) const;
    std::string_view entryGuid(int entryIndex) const;
    int entryForGuid(std::string_view guid) const;
    void emitItems();
    dogear_merge_state stateOf(const Entry& entry) const;
    bool sideStructureDiffers(const Entry& entry, Side side) const;

    MergeInput input_;
    SideTree local_;
    SideTree remote_;
    std::array<OrderedGuidSet, 2> deletions_;
    std::array<std::vector<char>, 2> insideDeletedSubtree_;
    std::array<std::vector<int>, 2> entryOf_;
    std::vector<Entry> entries_;
    MergedTree out_;
};

// Runs one merge over everything a caller added.
MergedTree mergeTrees(MergeInput input);

}  // namespace kurno::dogear
