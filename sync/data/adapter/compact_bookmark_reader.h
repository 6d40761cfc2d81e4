#pragma once

#include <optional>
#include <string_view>

#include "sync/data/entity/bookmark.h"

namespace com::kurno::sync::data::adapter {

// Reads a bookmark payload in the writer's own compact form (every key in declared order, no
// white space, texts of well-formed UTF-8 without escapes, plain integers within range) without
// building a JSON tree. Any other text answers none, and is left to the general reader, which
// reads every text this one reads to the same bookmark.
std::optional<entity::Bookmark> readCompactBookmark(std::string_view payload);

}  // namespace com::kurno::sync::data::adapter
