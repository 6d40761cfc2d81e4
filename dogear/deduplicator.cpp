#include "dogear/deduplicator.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace kurno::dogear {
namespace {

std::string contentKey(const InputItem& item) {
    std::string key = item.isFolder ? "F" : "B";
    key += item.title ? "+" + *item.title : "-";
    if (!item.isFolder) {
        key += '\0';
        key += item.url ? "+" + *item.url : "-";
    }
    return key;
}

// Children of one side's folder that the other side has never seen, neither as item nor deletion.
std::vector<int> newChildren(const SideTree& tree, int parent, const SideTree& other,
                             const OrderedGuidSet& otherDeletions) {
    std::vector<int> found;
    for (int child : tree.children(parent)) {
        const auto& guid = tree.guid(child);
        if (!other.contains(guid) && !otherDeletions.contains(guid)) {
            found.push_back(child);
        }
    }
    return found;
}

void matchChildren(SideTree& local, int localParent, const SideTree& remote, int remoteParent,
                   const OrderedGuidSet& localDeletions, const OrderedGuidSet& remoteDeletions) {
    const auto localNew = newChildren(local, localParent, remote, remoteDeletions);
    if (localNew.empty()) {
        return;
    }
    const auto remoteNew = newChildren(remote, remoteParent, local, localDeletions);
    if (remoteNew.empty()) {
        return;
    }
    GuidMap<std::deque<int>> remoteByContent;
    for (int each : remoteNew) {
        remoteByContent[contentKey(remote.item(each))].push_back(each);
    }
    for (int each : localNew) {
        const auto candidates = remoteByContent.find(contentKey(local.item(each)));
        if (candidates == remoteByContent.end() || candidates->second.empty()) {
            continue;
        }
        local.rename(each, remote.guid(candidates->second.front()));
        candidates->second.pop_front();
    }
}

}  // namespace

void deduplicateNewItems(SideTree& local, const SideTree& remote, const OrderedGuidSet& localDeletions,
                         const OrderedGuidSet& remoteDeletions) {
    std::vector<std::pair<int, int>> pending{{SideTree::kMenu, SideTree::kMenu}};
    while (!pending.empty()) {
        const auto [localParent, remoteParent] = pending.back();
        pending.pop_back();
        matchChildren(local, localParent, remote, remoteParent, localDeletions, remoteDeletions);
        for (int child : local.children(localParent)) {
            if (!local.item(child).isFolder) {
                continue;
            }
            const int counterpart = remote.find(local.guid(child));
            if (counterpart != SideTree::kNone && remote.item(counterpart).isFolder) {
                pending.emplace_back(child, counterpart);
            }
        }
    }
}

}  // namespace kurno::dogear
