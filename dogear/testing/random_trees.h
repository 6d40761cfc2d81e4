#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dogear/testing/merge_driver.h"

namespace kurno::dogear::testing {

struct RandomTreeOptions {
    size_t baseItems = 200;               // items both sides share after the last sync
    double changeRate = 0.05;             // share of items each side changes, moves, deletes or adds
    bool listDescendantDeletions = true;  // a deleted folder's descendants are listed as deletions too
};

// A last-synced tree under one top-level folder, then independent edits on each side: retitles,
// moves, subtree deletions and new items (some created alike on both sides, to deduplicate).
// Unchanged items are older than every change. The same seed gives the same pair of sides.
struct RandomScenario {
    SideState local;
    SideState remote;
};

RandomScenario makeRandomScenario(uint32_t seed, const RandomTreeOptions& options = {});

}  // namespace kurno::dogear::testing
