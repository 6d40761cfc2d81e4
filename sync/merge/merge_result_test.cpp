/*
 * Checks MergeResult's record behaviour with one history action and one sync item: its text form,
 * that the item's third value stays out of that text, its hash, and its equality.
 */
#include "sync/merge/merge_result.h"

#include <gtest/gtest.h>

#include "sync/data/synchronization/sync_action.h"

namespace {

using com::kurno::sync::data::synchronization::ActionType;
using com::kurno::sync::data::synchronization::HistorySyncAction;
using com::kurno::sync::data::synchronization::SyncItem;
using com::kurno::sync::merge::MergeResult;

TEST(MergeResultTest, TextFormHashAndEquality) {
    const HistorySyncAction action(ActionType::DELETE, "h1", std::nullopt);
    const SyncItem item("u1", "history", "secret");
    const MergeResult<HistorySyncAction> result({action}, {item});

    EXPECT_EQ(result.toString(), "MergeResult(\n\titemsToSaveLocally=[" + action.toString() +
                                     "], \n\titemsToSaveRemotely=[" + item.toString() + "]\n)");
    EXPECT_EQ(result.toString().find("secret"), std::string::npos);
    // Each one-element list hashes as 31 plus its element's hash; the two field hashes then
    // combine as 31 times local plus remote, in unsigned arithmetic so that overflow wraps.
    const int32_t localHash = static_cast<int32_t>(31u + static_cast<uint32_t>(action.hashCode()));
    const int32_t remoteHash = static_cast<int32_t>(31u + static_cast<uint32_t>(item.hashCode()));
    EXPECT_EQ(result.hashCode(), static_cast<int32_t>(31u * static_cast<uint32_t>(localHash) +
                                                      static_cast<uint32_t>(remoteHash)));
    EXPECT_EQ(result, MergeResult<HistorySyncAction>({action}, {item}));
    EXPECT_FALSE(result == MergeResult<HistorySyncAction>({action}, {}));
    EXPECT_EQ(MergeResult<HistorySyncAction>({}, {}).toString(),
              "MergeResult(\n\titemsToSaveLocally=[], \n\titemsToSaveRemotely=[]\n)");
}

}  // namespace
