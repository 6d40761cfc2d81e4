#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dogear/dogear.h"

namespace kurno::dogear {

// One node of a finished merge. Index 0 is the root, index 1 the menu folder below it.
struct MergedItem {
    std::string guid;
    bool isFolder = false;
    dogear_merge_state state = DogearStateUnchanged;
    std::optional<std::string> title;
    std::optional<std::string> url;
    std::optional<std::string> oldLocalGuid;
    std::vector<int> children;
};

struct MergedTree {
    static constexpr int kRoot = 0;
    static constexpr int kMenu = 1;

    std::vector<MergedItem> items;
    std::vector<std::string> localDeletions;
    std::vector<std::string> remoteDeletions;
    bool hasUnmergedNodes = false;
};

}  // namespace kurno::dogear
