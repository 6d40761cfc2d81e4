#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dogear/guid_map.h"
#include "dogear/merge_input.h"

namespace kurno::dogear {

// One side's items as a well-formed tree below the menu folder. Input from outside is not
// trusted: a repeated guid keeps its first item, an item whose parent is missing or not a folder
// hangs from the menu, and a cycle is cut where a walk up from it first closes the loop.
class SideTree {
public:
    static constexpr int kMenu = -1;
    static constexpr int kNone = -2;

    explicit SideTree(std::vector<InputItem> items);

    size_t size() const { return items_.size(); }
    size_t droppedDuplicates() const { return droppedDuplicates_; }

    const InputItem& item(int index) const { return items_[static_cast<size_t>(index)]; }
    // The guid the item carries now (a deduplicated item carries the other side's guid).
    const std::string& guid(int index) const { return guids_[static_cast<size_t>(index)]; }
    // The parent within this tree, or kMenu.
    int parent(int index) const { return parents_[static_cast<size_t>(index)]; }
    const std::vector<int>& children(int index) const;

    int find(std::string_view guid) const;
    bool contains(std::string_view guid) const { return find(guid) != kNone; }
    // The parent's guid as the caller gave it, following renames; the menu for a top-level item.
    std::string_view declaredParentGuid(int index) const;
    // A top-level folder as the caller placed it (not one hung there for lack of a parent).
    bool isRootFolder(int index) const;

    void rename(int index, const std::string& newGuid);

private:
    void indexItems(std::vector<InputItem> items);
    void linkParents();
    void cutCycles();
    // Finds an item by the guid the caller gave it, whatever it is called now.
    int findOriginal(std::string_view guid) const;

    std::vector<InputItem> items_;
    std::vector<std::string> guids_;
    std::vector<int> parents_;
    std::vector<std::vector<int>> children_;
    std::vector<int> menuChildren_;
    GuidMap<int> byGuid_;
    // Renames are rare (deduplication only): only they keep a map of their own.
    GuidMap<int> renamedFrom_;
    GuidMap<int> renamedTo_;
    size_t droppedDuplicates_ = 0;
};

}  // namespace kurno::dogear
