#pragma once

#include <memory>

#include "sync/merge/bookmarks_merge_result.h"
#include "sync/merge/dogear_binding.h"

namespace com::kurno::sync::merge {

// The library's result as engine objects, copied out of the library's memory. Fails with
// NullValueException where the result lacks a value (a null guid, a null array with entries,
// a kind or merge state no constant has). Iterative: the tree may be as deep as the server's.
std::shared_ptr<BookmarksMergeResult> readMergeResult(const ::dogear::MergeResult& result);

}  // namespace com::kurno::sync::merge
