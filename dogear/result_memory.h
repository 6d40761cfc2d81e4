#pragma once

#include "dogear/dogear.h"
#include "dogear/merged_tree.h"

namespace kurno::dogear {

// The merged tree in the C layout. Every text and every child array is allocated on its own
// with malloc, so that releaseResult can free the result whatever copy of the structure it gets.
dogear_merge_result buildResult(const MergedTree& tree);

// Frees everything the result points to, without recursion, and clears the structure.
void releaseResult(dogear_merge_result& result);

}  // namespace kurno::dogear
