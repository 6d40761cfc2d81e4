#pragma once

#include <cstdint>
#include <string_view>

#include "sync/data/model/text.h"

namespace com::kurno::sync::util {

// Hash arithmetic is unsigned, cast at the end: signed overflow is undefined.
constexpr int32_t combineHash(int32_t hash, int32_t next) {
    return static_cast<int32_t>(static_cast<uint32_t>(hash) * 31u + static_cast<uint32_t>(next));
}

constexpr int32_t hashOf(bool value) {
    return value ? 1231 : 1237;
}
constexpr int32_t hashOf(int32_t value) {
    return value;
}
constexpr int32_t hashOf(int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32)));
}
inline int32_t hashOf(std::string_view value) {
    return utf16Hash(value);
}

}  // namespace com::kurno::sync::util
