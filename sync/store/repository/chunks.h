#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace com::kurno::sync::data::repository {

// Lists written to the database are cut into pieces of this size, one transaction each; lists
// of uuids removed in one statement are cut the same way (SQLite binds at most 999 values).
inline constexpr size_t kChunkSize = 500;

// Calls action with consecutive pieces of at most kChunkSize elements, in order. An empty list
// gives no call.
template <class T, class Action>
void forEachChunk(const std::vector<T>& items, Action&& action) {
    const std::span<const T> all(items);
    for (size_t start = 0; start < all.size(); start += kChunkSize) {
        action(all.subspan(start, std::min(kChunkSize, all.size() - start)));
    }
}

// The same for statements that take a whole list.
template <class T, class Action>
void forEachChunkAsList(const std::vector<T>& items, Action&& action) {
    forEachChunk(items,
                 [&](std::span<const T> chunk) { action(std::vector<T>(chunk.begin(), chunk.end())); });
}

}  // namespace com::kurno::sync::data::repository
