#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kurno::dogear {

// Looks guids up by view, without building a string for every lookup.
struct GuidHash {
    using is_transparent = void;
    size_t operator()(std::string_view guid) const { return std::hash<std::string_view>{}(guid); }
};

template <class V>
using GuidMap = std::unordered_map<std::string, V, GuidHash, std::equal_to<>>;

}  // namespace kurno::dogear
