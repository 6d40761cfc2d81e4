#include "dogear/side_tree.h"

namespace kurno::dogear {

SideTree::SideTree(const MergeSession& session, Side side) {
    linkParents(session, side);
    cutCycles();
    indexChildren();
    orderTopDown();
}

std::span<const uint32_t> SideTree::children(uint32_t item) const {
    const size_t bucket = item == kMenu ? parents_.size() : item;
    return {children_.data() + childStart_[bucket], children_.data() + childStart_[bucket + 1]};
}

void SideTree::linkParents(const MergeSession& session, Side side) {
    const SideItems& items = session.items(side);
    parents_.assign(items.size(), kMenu);
    for (size_t i = 0; i < items.size(); ++i) {
        const GuidId declared = items.parentGuid[i];
        if (declared == kNoGuid) {
            continue;
        }
        const uint32_t found = session.itemOf(side, declared);
        if (found != kNoItem && items.isFolder(found)) {
            parents_[i] = found;
        }
    }
}

// Every item must reach the menu. Walking up from each item in input order, the first item met
// twice in one walk is on a cycle; hanging it from the menu opens the cycle deterministically.
void SideTree::cutCycles() {
    enum : char { kUnknown, kOnPath, kReachesMenu };
    std::vector<char> state(parents_.size(), kUnknown);
    std::vector<uint32_t> path;
    for (size_t start = 0; start < parents_.size(); ++start) {
        path.clear();
        auto current = static_cast<uint32_t>(start);
        while (current != kMenu && state[current] == kUnknown) {
            state[current] = kOnPath;
            path.push_back(current);
            current = parents_[current];
        }
        if (current != kMenu && state[current] == kOnPath) {
            parents_[current] = kMenu;
        }
        for (uint32_t each : path) {
            state[each] = kReachesMenu;
        }
    }
}

// Children grouped by parent in one array (a counting sort filled from the back, so that the
// bucket ends become bucket starts), each group in input order.
void SideTree::indexChildren() {
    const size_t count = parents_.size();
    const auto bucketOf = [count](uint32_t parent) { return parent == kMenu ? count : parent; };
    childStart_.assign(count + 2, 0);
    for (uint32_t parent : parents_) {
        ++childStart_[bucketOf(parent)];
    }
    for (size_t bucket = 1; bucket <= count; ++bucket) {
        childStart_[bucket] += childStart_[bucket - 1];
    }
    childStart_[count + 1] = static_cast<uint32_t>(count);
    children_.resize(count);
    for (size_t i = count; i-- > 0;) {
        children_[--childStart_[bucketOf(parents_[i])]] = static_cast<uint32_t>(i);
    }
}

// Breadth first from the menu: the order is its own queue.
void SideTree::orderTopDown() {
    topDown_.reserve(parents_.size());
    for (uint32_t child : children(kMenu)) {
        topDown_.push_back(child);
    }
    for (size_t next = 0; next < topDown_.size(); ++next) {
        for (uint32_t child : children(topDown_[next])) {
            topDown_.push_back(child);
        }
    }
}

}  // namespace kurno::dogear
