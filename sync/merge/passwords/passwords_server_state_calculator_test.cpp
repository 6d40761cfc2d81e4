#include "sync/merge/passwords/passwords_server_state_calculator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace com::kurno::sync::merge::passwords {
namespace {

using data::synchronization::SyncItem;
using ::testing::ElementsAre;

SyncItem item(const std::string& uuid, const std::string& payload, bool isDeleted = false) {
    return SyncItem(uuid, "password", payload, isDeleted);
}

TEST(PasswordsServerStateCalculatorTest, LaysThePulledItemsOverTheSnapshotInOrder) {
    const std::vector<SyncItem> snapshot{item("a", "a0"), item("b", "b0"), item("c", "c0")};
    const std::vector<SyncItem> pulled{item("b", "b1"), item("d", "d1"), item("a", "", true),
                                       item("e", "", true)};

    const auto state = PasswordsServerStateCalculator().calculate(snapshot, pulled);

    // b changes in place, d is appended, a leaves; e was never known but is a remote deletion.
    EXPECT_THAT(state.items, ElementsAre(item("b", "b1"), item("c", "c0"), item("d", "d1")));
    EXPECT_THAT(state.remotelyDeletedUuids, ElementsAre("a", "e"));
}

TEST(PasswordsServerStateCalculatorTest, TheLastPulledEntryOfAUuidIsWhatTheServerHolds) {
    // a: deleted on one device, then pushed again by another that had changed it.
    // b: pushed, then deleted. c: deleted, pushed again, deleted again.
    const std::vector<SyncItem> snapshot{item("a", "a0"), item("b", "b0"), item("c", "c0")};
    const std::vector<SyncItem> pulled{item("a", "", true), item("b", "b1"), item("c", "", true),
                                       item("a", "a1"),     item("c", "c1"), item("b", "", true),
                                       item("c", "", true)};

    const auto state = PasswordsServerStateCalculator().calculate(snapshot, pulled);

    EXPECT_THAT(state.items, ElementsAre(item("a", "a1")));
    EXPECT_THAT(state.remotelyDeletedUuids, ElementsAre("c", "b", "c"));
}

TEST(PasswordsServerStateCalculatorTest, NothingPulledIsTheSnapshot) {
    const std::vector<SyncItem> snapshot{item("a", "a0")};
    const auto state = PasswordsServerStateCalculator().calculate(snapshot, {});
    EXPECT_EQ(state.items, snapshot);
    EXPECT_TRUE(state.remotelyDeletedUuids.empty());
}

}  // namespace
}  // namespace com::kurno::sync::merge::passwords
