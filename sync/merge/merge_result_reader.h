#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "sync/merge/bookmarks_merge_result.h"
#include "sync/merge/dogear_binding.h"

namespace com::kurno::sync::merge {

// The library's result as engine objects, copied out of the library's memory. Fails with
// NullValueException where the result lacks a value (a null guid, a null array with entries,
// a kind or merge state no constant has). Iterative: the tree may be as deep as the server's.
std::shared_ptr<BookmarksMergeResult> readMergeResult(const ::dogear::MergeResult& result);

// What a walk of a merge result learns before its first node: the deletions and whether nodes
// were left unmerged (a result without a tree), and how many nodes the walk will visit.
using BeforeMergeWalk = std::function<void(BookmarksMergeResult& withoutTree, size_t nodesToVisit)>;

// The same result walked where it lies, for a caller that keeps nothing of a node past its
// visit: beforeWalk first, then visitor with every node that MergedNode::walkThrough visits, in
// its order, each one made for its visit without its children. Fails as readMergeResult does,
// before anything is handed out.
void walkMergeResult(const ::dogear::MergeResult& result, const BeforeMergeWalk& beforeWalk,
                     const MergedNode::Visitor& visitor);

}  // namespace com::kurno::sync::merge
