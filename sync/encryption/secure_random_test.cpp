/*
 * Tests the random helpers with scripted word sources, which make each rejection and each shuffle
 * step predictable, then checks the kernel-backed source for plausible output.
 */
#include "sync/encryption/secure_random.h"

#include <set>

#include <gtest/gtest.h>

#include "sync/data/model/illegal_argument_exception.h"

namespace {

using namespace com::kurno::sync::encryption;

constexpr uint64_t k2To32 = uint64_t{1} << 32;

// Answers the scripted words in order and counts the draws.
struct ScriptedWords {
    std::vector<uint32_t> words;
    size_t drawn = 0;
    // The lambda captures this, so the source must not outlive its ScriptedWords; at() throws once
    // the script runs out, which fails a test that draws more words than expected.
    RandomWordSource source() {
        return [this] { return words.at(drawn++); };
    }
};

TEST(SecureRandomTest, TheAcceptedWordsAreTheLargestMultipleOfTheBound) {
    const struct {
        uint32_t bound;
        uint64_t limit;
    } cases[] = {
        {1, k2To32},                     // every word
        {2, k2To32},                     // powers of two divide 2^32: nothing is drawn again
        {2048, k2To32},                  //
        {3, k2To32 - 1},                 // 2^32 = 3 * 1431655765 + 1
        {10, k2To32 - 6},                // 2^32 = 10 * 429496729 + 6
        {2042, k2To32 - k2To32 % 2042},  //
        {0x80000001u, 0x80000001u},      // just over half: almost half the words are drawn again
        {0xFFFFFFFFu, 0xFFFFFFFFu},      //
    };
    for (const auto& each : cases) {
        EXPECT_EQ(acceptedWordLimit(each.bound), each.limit) << each.bound;
        EXPECT_EQ(acceptedWordLimit(each.bound) % each.bound, 0u) << each.bound;
    }
    EXPECT_THROW(acceptedWordLimit(0), com::kurno::sync::util::IllegalArgumentException);
}

TEST(SecureRandomTest, WordsAtOrAboveTheLimitAreDrawnAgain) {
    ScriptedWords three{{0xFFFFFFFFu, 0xFFFFFFFEu}};
    // 0xFFFFFFFF equals the limit 2^32 - 1 and is rejected; 0xFFFFFFFE is below it and accepted,
    // so two words are drawn.
    EXPECT_EQ(uniformBelow(3, three.source()), 0xFFFFFFFEu % 3);
    EXPECT_EQ(three.drawn, 2u);

    ScriptedWords half{{0x80000001u, 0xFFFFFFFFu, 0x80000000u}};
    // With bound 0x80000001 the limit equals the bound, so the first two words are rejected and
    // 0x80000000 comes back unchanged.
    EXPECT_EQ(uniformBelow(0x80000001u, half.source()), 0x80000000u);
    EXPECT_EQ(half.drawn, 3u);

    ScriptedWords powerOfTwo{{0xFFFFFFFFu}};
    EXPECT_EQ(uniformBelow(2048, powerOfTwo.source()), 2047u);
    EXPECT_EQ(powerOfTwo.drawn, 1u);
}

TEST(SecureRandomTest, DistinctDrawsAreTheHeadOfAShuffle) {
    ScriptedWords zeros{std::vector<uint32_t>(7, 0)};
    // With zero words every j equals i, so no swap moves anything and the draw is the first seven
    // values in order.
    EXPECT_EQ(drawDistinct(7, 2048, zeros.source()), (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6}));

    // Always the last of the values left: each draw swaps the tail forward.
    ScriptedWords last{{4, 3, 2}};
    // Trace: values 0..4; word 4 below 5 swaps positions 0 and 4, giving 4,1,2,3,0; word 3 below 4
    // gives j = 4, giving 4,0,2,3,1; word 2 below 3 gives j = 4, giving 4,0,1,3,2; the head is
    // 4,0,1.
    EXPECT_EQ(drawDistinct(3, 5, last.source()), (std::vector<size_t>{4, 0, 1}));

    EXPECT_THROW(drawDistinct(3, 2, zeros.source()), com::kurno::sync::util::IllegalArgumentException);
}

TEST(SecureRandomTest, TheSystemSourceGivesDistinctValuesInRange) {
    std::set<uint32_t> words;
    for (int i = 0; i < 8; ++i)
        words.insert(secureRandomWord());
    // Eight equal words would be very unlikely from a working source; the test only asks for two
    // different ones.
    EXPECT_GT(words.size(), 1u);

    for (int round = 0; round < 100; ++round) {
        const std::vector<size_t> drawn = drawDistinct(7, 2048, secureRandomWord);
        const std::set<size_t> distinct(drawn.begin(), drawn.end());
        EXPECT_EQ(distinct.size(), 7u);
        EXPECT_LT(*distinct.rbegin(), 2048u);
    }
}

}  // namespace
