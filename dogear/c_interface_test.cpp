// What the library answers when memory runs out inside it: this program replaces the global
// allocation functions so that any one allocation of a merge can be made to fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "dogear/testing/merge_driver.h"

namespace {

// Allocations left before the next one fails; negative: none fails.
long allocationsBeforeFailure = -1;
long allocationsMade = 0;

}  // namespace

void* operator new(size_t size) {
    ++allocationsMade;
    if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0) {
        throw std::bad_alloc();
    }
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

// Memory from the operator new above is malloc's: GCC cannot see that where it inlines these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace kurno::dogear::testing {
namespace {

// Every rule that allocates on its own: deduplication, deletions, orphans, crossed moves.
const SideState kLocal{parseTree("R{A*=Dir{x*=S^u} F{a b*} B{C*{}}} o*>nowhere"), {"gone", "G"}};
const SideState kRemote{parseTree("R{B2*=Dir{y*=S^u} F{a} C{B*{}} G{c*}}"), {"F"}};

dogear_merge_result mergeFailingAt(long allocation) {
    allocationsBeforeFailure = allocation;
    init();
    addSide(DogearDestinationLocal, kLocal);
    addSide(DogearDestinationRemote, kRemote);
    dogear_merge_result result = merge();
    allocationsBeforeFailure = -1;
    return result;
}

// A merge that lost anything must not look like one: an empty tree flagged as unmerged would be
// stored and sent as the new truth. The answer has no root guid, which callers refuse, and
// nothing to free.
TEST(MergeFailure, EveryFailedAllocationAnswersARefusedResult) {
    const long before = allocationsMade;
    dogear_merge_result whole = mergeFailingAt(-1);
    const long needed = allocationsMade - before;
    ASSERT_NE(whole.root.guid, nullptr);
    free_merge_result(&whole);
    ASSERT_GT(needed, 10);
    for (long allocation = 0; allocation < needed; ++allocation) {
        dogear_merge_result result = mergeFailingAt(allocation);
        EXPECT_EQ(result.root.guid, nullptr) << "allocation " << allocation;
        EXPECT_EQ(result.root.children, nullptr) << "allocation " << allocation;
        EXPECT_EQ(result.root.children_count, 0) << "allocation " << allocation;
        EXPECT_EQ(result.local_deletions_count + result.remote_deletions_count, 0)
            << "allocation " << allocation;
        dogear_merge_result copy = result;
        free_merge_result(&copy);
    }
}

TEST(MergeFailure, TheNextMergeIsWholeAgain) {
    dogear_merge_result failed = mergeFailingAt(3);
    free_merge_result(&failed);
    const MergeOutcome outcome = runMerge(kLocal, kRemote);
    EXPECT_EQ(outcome.nodes.at(0).guid, "root________");
    EXPECT_NE(outcome.find("B2"), nullptr);
    EXPECT_FALSE(outcome.hasUnmergedNodes);
}

}  // namespace
}  // namespace kurno::dogear::testing
