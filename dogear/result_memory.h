#pragma once

#include <cstddef>

#include "dogear/dogear.h"

namespace kurno::dogear {

// A result owns two things: one block holding every node below the root (the menu first, then
// each folder's children side by side) followed by both deletion arrays, and the chain of the
// merge's text blocks, whose first text is the root's guid. Both are found again from the
// result alone, so releaseResult frees whatever copy of the structure it gets.
struct ResultBlock {
    dogear_merged_node* nodes;
    const char** localDeletions;
    const char** remoteDeletions;
};

ResultBlock allocateResultBlock(size_t nodes, size_t localDeletions, size_t remoteDeletions);

// Frees everything the result points to and clears the structure.
void releaseResult(dogear_merge_result& result);

}  // namespace kurno::dogear
