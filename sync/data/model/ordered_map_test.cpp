/*
 * Checks that OrderedMap keeps first-insertion order through overwrites, operator[] updates,
 * erasure and re-insertion. It also checks that a copy owns an index of its own and that a moved
 * map stays usable. For OrderedSet, it checks that a repeated element keeps its first place.
 */
#include "sync/data/model/ordered_map.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using com::kurno::sync::util::OrderedMap;
using com::kurno::sync::util::OrderedSet;

template <class Map>
std::vector<std::string> keysOf(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

TEST(OrderedMap, KeepsInsertionOrderAcrossUpdatesErasesAndCopies) {
    OrderedMap<std::string, int> map;
    for (const char* key : {"z", "a", "m", "b", "y"})
        map.put(key, 1);
    EXPECT_FALSE(map.put("a", 2));  // an existing key keeps its place
    // operator[] on an existing key updates in place: 1 plus 5 gives 6, and "m" keeps its
    // position.
    map["m"] += 5;
    map["new"] = 7;
    EXPECT_TRUE(map.erase("z"));
    EXPECT_FALSE(map.erase("z"));
    // The erased key counts as new again, so put answers true and appends it after "new".
    EXPECT_TRUE(map.put("z", 3));  // put again after removal: goes to the end
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"a", "m", "b", "y", "new", "z"}));
    EXPECT_EQ(*map.find("a"), 2);
    EXPECT_EQ(*map.find("m"), 6);
    EXPECT_EQ(map.find("missing"), nullptr);

    OrderedMap<std::string, int> copy = map;
    map.put("later", 0);
    EXPECT_EQ(keysOf(copy), (std::vector<std::string>{"a", "m", "b", "y", "new", "z"}));
    copy.put("b", 9);  // the copy's index points into the copy, not the original
    EXPECT_EQ(*copy.find("b"), 9);
    EXPECT_EQ(*map.find("b"), 1);

    OrderedMap<std::string, int> moved = std::move(copy);
    moved.put("c", 1);
    EXPECT_EQ(keysOf(moved), (std::vector<std::string>{"a", "m", "b", "y", "new", "z", "c"}));
}

TEST(OrderedSet, KeepsFirstInsertionPlace) {
    OrderedSet<int> set;
    for (int each : {5, 1, 5, 3, 1, 9})
        set.add(each);
    // The range constructor works because the set's const_iterator is a standard forward iterator.
    std::vector<int> order(set.begin(), set.end());
    // The repeated 5 and 1 stay where they were first added.
    EXPECT_EQ(order, (std::vector<int>{5, 1, 3, 9}));
    EXPECT_TRUE(set.contains(3));
    EXPECT_TRUE(set.erase(1));
    EXPECT_EQ(set.size(), 3u);
}

}  // namespace
