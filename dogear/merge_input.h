#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kurno::dogear {

inline constexpr std::string_view kRootGuid = "root________";
inline constexpr std::string_view kMenuGuid = "menu________";

inline bool isStructureGuid(std::string_view guid) {
    return guid == kRootGuid || guid == kMenuGuid;
}

enum class Side { Local = 0, Remote = 1 };

inline Side otherSide(Side side) {
    return side == Side::Local ? Side::Remote : Side::Local;
}

// One item as a caller added it. Texts are the library's own copies.
struct InputItem {
    std::string guid;
    std::optional<std::string> parentGuid;
    bool isFolder = false;
    std::optional<std::string> title;
    std::optional<std::string> url;
    int64_t age = 0;          // milliseconds since the item last changed; smaller is newer
    bool needsMerge = false;  // changed since the last sync
};

// Everything one side contributed to a merge, in the order it was added.
struct SideInput {
    std::vector<InputItem> items;
    std::vector<std::string> deletions;
    // Items that could not take part at all (no guid): the result reports unmerged nodes.
    size_t rejectedItems = 0;
};

struct MergeInput {
    SideInput local;
    SideInput remote;

    SideInput& side(Side which) { return which == Side::Local ? local : remote; }
    const SideInput& side(Side which) const { return which == Side::Local ? local : remote; }
};

}  // namespace kurno::dogear
