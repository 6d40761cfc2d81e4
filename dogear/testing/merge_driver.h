#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dogear/dogear.h"

namespace kurno::dogear::testing {

// One item as a test hands it to the library.
struct TestItem {
    std::string guid;
    std::string parentGuid;
    bool isFolder = false;
    std::optional<std::string> title;
    std::optional<std::string> url;
    int64_t age = 0;
    bool needsMerge = false;
};

struct SideState {
    std::vector<TestItem> items;
    std::vector<std::string> deletions;
};

// One node of a merge result, copied out of the library's memory.
struct MergedEntry {
    std::string guid;
    std::string parentGuid;  // empty for the root
    bool isFolder = false;
    dogear_merge_state state = DogearStateUnchanged;
    std::optional<std::string> title;
    std::optional<std::string> url;
    std::optional<std::string> oldLocalGuid;
    std::optional<std::string> oldRemoteGuid;

    bool operator==(const MergedEntry&) const = default;
};

struct MergeOutcome {
    std::vector<MergedEntry> nodes;  // parents before children, siblings in the library's order
    std::vector<std::string> localDeletions;
    std::vector<std::string> remoteDeletions;
    bool hasUnmergedNodes = false;

    bool operator==(const MergeOutcome&) const = default;
    const MergedEntry* find(std::string_view guid) const;
    // The menu's contents in the notation of parseTree, each node followed by ":" and its state.
    std::string treeText() const;
};

// Adds one side's items, then its deletions, for the given destination.
void addSide(dogear_destination destination, const SideState& side);

// Runs init, the adds, merge and free_merge_result; reads the result with an explicit stack.
MergeOutcome runMerge(const SideState& local, const SideState& remote);

// Compact trees for scenario tables: "R{a b* F{c=Title^url@5}}" is a folder R under the menu
// holding bookmark a, changed bookmark b and folder F. A name followed by braces is a folder;
// "*" marks a change since the last sync, "=" sets the title (default: the name), "^" the url
// (default: "u:" and the name), "@" the age (default 0), ">" a parent other than the enclosing one.
std::vector<TestItem> parseTree(std::string_view notation);
// Space-separated guids.
std::vector<std::string> parseList(std::string_view text);
std::string joinList(const std::vector<std::string>& guids);
std::string_view stateCode(dogear_merge_state state);

}  // namespace kurno::dogear::testing
