#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "dogear/merge_session.h"

namespace kurno::dogear {

// One side's items as a well-formed tree below the menu folder. Input from outside is not
// trusted: an item whose parent is missing or not a folder hangs from the menu, and a cycle is
// cut where a walk up from it first closes the loop. Children keep the order items were added.
class SideTree {
public:
    static constexpr uint32_t kMenu = kNoItem - 1;

    SideTree() = default;
    SideTree(const MergeSession& session, Side side);

    size_t size() const { return parents_.size(); }
    // The parent within this tree, or kMenu.
    uint32_t parent(uint32_t item) const { return parents_[item]; }
    std::span<const uint32_t> children(uint32_t item) const;
    // Every item, each after its parent.
    const std::vector<uint32_t>& topDown() const { return topDown_; }

private:
    void linkParents(const MergeSession& session, Side side);
    void cutCycles();
    void indexChildren();
    void orderTopDown();

    std::vector<uint32_t> parents_;
    std::vector<uint32_t> childStart_;  // per item, then the menu, then the end
    std::vector<uint32_t> children_;
    std::vector<uint32_t> topDown_;
};

}  // namespace kurno::dogear
