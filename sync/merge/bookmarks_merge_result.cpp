/*
 * Renders a merge result as text: the tree from its root down, then both deletion lists.
 */
#include "sync/merge/bookmarks_merge_result.h"

namespace com::kurno::sync::merge {
namespace {

// Separates guids with a comma and a space: {"a", "b"} gives "a, b", and an empty list gives "".
std::string joined(const std::vector<std::string>& guids) {
    std::string out;
    for (size_t i = 0; i < guids.size(); ++i) {
        if (i > 0) out += ", ";
        out += guids[i];
    }
    return out;
}

}  // namespace

std::string BookmarksMergeResult::toString() const {
    return "root:\n" + root_->toString("") + "\nlocallyDeletedGuids:" + joined(locallyDeletedGuids_) +
           "\nremotelyDeletedGuids:" + joined(remotelyDeletedGuids_);
}

}  // namespace com::kurno::sync::merge
