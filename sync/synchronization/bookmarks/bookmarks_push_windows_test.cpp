/*
 * Checks window contents and whether each window aliases the snapshot or is a copy.
 */
#include "sync/synchronization/bookmarks/bookmarks_push_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sync/data/entity_type_name.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::synchronization::SyncItem;

SyncItem row(const std::string& uuid) {
    return SyncItem(uuid, data::EntityTypeName::BOOKMARK, "{\"uuid\":\"" + uuid + "\"}", false);
}

SyncItem deletion(const std::string& uuid) {
    return SyncItem(uuid, data::EntityTypeName::BOOKMARK, "", true);
}

// Windows over the rows at the positions, then the deletions, in that order, wherever a window
// starts and ends; a window of neighbouring rows is the snapshot itself, not a copy.
TEST(BookmarksPushWindowsTest, WindowsFollowThePositionsThenTheDeletions) {
    const std::vector<SyncItem> snapshot{row("a"), row("b"), row("c"), row("d"), row("e")};
    // Position 2, row "c", is skipped, so rows b and d are not neighbours.
    const std::vector<size_t> positions{0, 1, 3, 4};
    const std::vector<std::string> deleted{"x", "y"};
    BookmarksPushWindows windows(snapshot, positions, deleted);
    // Four rows plus two deletions.
    ASSERT_EQ(windows.size(), 6u);
    const struct {
        size_t first;
        size_t count;
        std::vector<SyncItem> items;
        bool snapshotItself;
    } cases[] = {
        {0, 2, {row("a"), row("b")}, true},
        {2, 2, {row("d"), row("e")}, true},
        {1, 2, {row("b"), row("d")}, false},
        {3, 2, {row("e"), deletion("x")}, false},
        {4, 2, {deletion("x"), deletion("y")}, false},
        {0, 6, {row("a"), row("b"), row("d"), row("e"), deletion("x"), deletion("y")}, false},
    };
    for (const auto& each : cases) {
        const auto window = windows.window(each.first, each.count);
        EXPECT_EQ(std::vector<SyncItem>(window.begin(), window.end()), each.items) << each.first;
        // A window aliases the snapshot exactly when its data pointer falls inside the snapshot's
        // storage.
        const bool inSnapshot =
            window.data() >= snapshot.data() && window.data() < snapshot.data() + snapshot.size();
        EXPECT_EQ(inSnapshot, each.snapshotItself) << each.first;
    }
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
