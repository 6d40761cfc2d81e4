#include "dogear/side_tree.h"

#include <utility>

namespace kurno::dogear {

SideTree::SideTree(std::vector<InputItem> items) {
    indexItems(std::move(items));
    linkParents();
    cutCycles();
    children_.assign(items_.size(), {});
    for (size_t i = 0; i < items_.size(); ++i) {
        const int parentIndex = parents_[i];
        (parentIndex == kMenu ? menuChildren_ : children_[static_cast<size_t>(parentIndex)])
            .push_back(static_cast<int>(i));
    }
}

void SideTree::indexItems(std::vector<InputItem> items) {
    items_.reserve(items.size());
    byGuid_.reserve(items.size());
    for (auto& each : items) {
        // The structure folders are the library's own; an item claiming one of them adds nothing.
        if (isStructureGuid(each.guid)) {
            continue;
        }
        if (!byGuid_.emplace(each.guid, static_cast<int>(items_.size())).second) {
            ++droppedDuplicates_;
            continue;
        }
        guids_.push_back(each.guid);
        items_.push_back(std::move(each));
    }
}

void SideTree::linkParents() {
    parents_.assign(items_.size(), kMenu);
    for (size_t i = 0; i < items_.size(); ++i) {
        const auto& declared = items_[i].parentGuid;
        if (!declared) {
            continue;
        }
        const int found = findOriginal(*declared);
        if (found != kNone && items_[static_cast<size_t>(found)].isFolder) {
            parents_[i] = found;
        }
    }
}

// Every item must reach the menu. Walking up from each item in input order, the first item met
// twice in one walk is on a cycle; hanging it from the menu opens the cycle deterministically.
void SideTree::cutCycles() {
    enum : char { kUnknown, kOnPath, kReachesMenu };
    std::vector<char> state(items_.size(), kUnknown);
    std::vector<int> path;
    for (size_t start = 0; start < items_.size(); ++start) {
        path.clear();
        int current = static_cast<int>(start);
        while (current != kMenu && state[static_cast<size_t>(current)] == kUnknown) {
            state[static_cast<size_t>(current)] = kOnPath;
            path.push_back(current);
            current = parents_[static_cast<size_t>(current)];
        }
        if (current != kMenu && state[static_cast<size_t>(current)] == kOnPath) {
            parents_[static_cast<size_t>(current)] = kMenu;
        }
        for (int each : path) {
            state[static_cast<size_t>(each)] = kReachesMenu;
        }
    }
}

const std::vector<int>& SideTree::children(int index) const {
    return index == kMenu ? menuChildren_ : children_[static_cast<size_t>(index)];
}

int SideTree::find(std::string_view guid) const {
    const auto found = byGuid_.find(guid);
    return found == byGuid_.end() ? kNone : found->second;
}

int SideTree::findOriginal(std::string_view guid) const {
    if (!renamedFrom_.empty()) {
        if (const auto renamed = renamedFrom_.find(guid); renamed != renamedFrom_.end()) {
            return renamed->second;
        }
        if (renamedTo_.find(guid) != renamedTo_.end()) {
            return kNone;
        }
    }
    return find(guid);
}

std::string_view SideTree::declaredParentGuid(int index) const {
    const auto& declared = item(index).parentGuid;
    if (!declared || isStructureGuid(*declared)) {
        return kMenuGuid;
    }
    const int found = findOriginal(*declared);
    return found == kNone ? std::string_view(*declared) : std::string_view(guid(found));
}

bool SideTree::isRootFolder(int index) const {
    const auto& declared = item(index).parentGuid;
    return item(index).isFolder && declared && isStructureGuid(*declared);
}

void SideTree::rename(int index, const std::string& newGuid) {
    renamedFrom_.emplace(item(index).guid, index);
    renamedTo_.emplace(newGuid, index);
    byGuid_.erase(guid(index));
    byGuid_[newGuid] = index;
    guids_[static_cast<size_t>(index)] = newGuid;
}

}  // namespace kurno::dogear
