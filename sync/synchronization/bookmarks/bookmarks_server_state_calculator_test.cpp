#include "sync/synchronization/bookmarks/bookmarks_server_state_calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace com::kurno::sync::synchronization::impl {
namespace {

using data::synchronization::SyncItem;

SyncItem version(const std::string& uuid, const std::string& payload, bool isDeleted = false) {
    return SyncItem(uuid, "bookmark", payload, isDeleted);
}

// Read one snapshot item at a time, the state comes out as the one read from a whole snapshot,
// telling snapshot items from pulled ones; each snapshot item a pull replaces is met with the
// last pulled version of its uuid.
TEST(BookmarksServerStateCalculatorTest, TheStateOfASnapshotReadItemByItemIsTheStateOfTheWholeSnapshot) {
    const std::vector<SyncItem> snapshot{version("a", "a1"), version("b", "b1"), version("c", "c1", true),
                                         version("d", "d1")};
    const std::vector<SyncItem> pulled{version("d", "d2"), version("e", "e1"), version("b", "b2"),
                                       version("d", "d3", true), version("e", "e2")};
    const BookmarksServerStateCalculator calculator;
    std::vector<std::string> whole;
    for (const SyncItem* item : calculator.serverStateOf(snapshot, pulled))
        whole.push_back(item->payload());

    std::vector<std::string> streamed;
    std::vector<std::string> fromSnapshot;
    std::vector<std::string> replaced;
    calculator.streamServerState(
        [&](const BookmarksServerStateCalculator::ItemVisitor& visit) {
            for (const SyncItem& item : snapshot)
                visit(item);
        },
        pulled,
        [&](const SyncItem& item, bool isSnapshotItem) {
            streamed.push_back(item.payload());
            if (isSnapshotItem) fromSnapshot.push_back(item.payload());
        },
        [&](const SyncItem& snapshotItem, const SyncItem& lastPulled) {
            replaced.push_back(snapshotItem.payload() + ">" + lastPulled.payload());
        });
    EXPECT_EQ(streamed, whole);
    EXPECT_EQ(whole, (std::vector<std::string>{"a1", "c1", "d3", "e2", "b2"}));
    EXPECT_EQ(fromSnapshot, (std::vector<std::string>{"a1", "c1"}));
    EXPECT_EQ(replaced, (std::vector<std::string>{"b1>b2", "d1>d3"}));
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
