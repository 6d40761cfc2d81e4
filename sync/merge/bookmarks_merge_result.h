#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/data/model/object.h"
#include "sync/merge/merged_node.h"

namespace com::kurno::sync::merge {

// What a bookmark merge yields: the merged tree and what each side must delete.
// A plain object: equality is identity.
class BookmarksMergeResult final : public util::Object {
public:
    BookmarksMergeResult(std::shared_ptr<MergedNode> root, std::vector<std::string> locallyDeletedGuids,
                         std::vector<std::string> remotelyDeletedGuids, bool hasUnmergedNodes)
        : root_(std::move(root)),
          locallyDeletedGuids_(std::move(locallyDeletedGuids)),
          remotelyDeletedGuids_(std::move(remotelyDeletedGuids)),
          hasUnmergedNodes_(hasUnmergedNodes) {}

    KURNO_OBJECT_TYPE("com.kurno.sync.merge.BookmarksMergeResult", util::Object)

    const std::shared_ptr<MergedNode>& root() const { return root_; }
    // Guids the host must delete.
    const std::vector<std::string>& locallyDeletedGuids() const { return locallyDeletedGuids_; }
    // Guids whose deletion goes to the server.
    const std::vector<std::string>& remotelyDeletedGuids() const { return remotelyDeletedGuids_; }
    bool hasUnmergedNodes() const { return hasUnmergedNodes_; }

    // "root:", the tree, "locallyDeletedGuids:" and "remotelyDeletedGuids:" on lines of their own.
    std::string toString() const override;

private:
    std::shared_ptr<MergedNode> root_;
    std::vector<std::string> locallyDeletedGuids_;
    std::vector<std::string> remotelyDeletedGuids_;
    bool hasUnmergedNodes_;
};

}  // namespace com::kurno::sync::merge
