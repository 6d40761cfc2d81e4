/*
 * Checks the two key phrase functions on table cases: isUsableKeyPhrase with a minimum of seven
 * words, and privateKeyFromPhrase against exact expected strings.
 */
#include "sync/encryption/key_phrase.h"

#include <gtest/gtest.h>

namespace {

using com::kurno::sync::encryption::isUsableKeyPhrase;
using com::kurno::sync::encryption::privateKeyFromPhrase;

// Seven non-blank words, exactly the minimum the tests pass, so any case built from it stays
// usable unless one word is made blank.
const std::vector<std::string> kSeven{"abandon", "ability", "able", "about", "above", "absent", "absorb"};

// A copy of kSeven with the word at index replaced; index must be below seven, since operator[]
// checks no bounds.
std::vector<std::string> sevenWith(size_t index, const std::string& word) {
    std::vector<std::string> words = kSeven;
    words[index] = word;
    return words;
}

TEST(KeyPhraseTest, APhraseHasEnoughWordsAndNoneBlank) {
    const struct {
        const char* name;
        std::vector<std::string> words;
        bool usable;
    } cases[] = {
        {"seven words", kSeven, true},
        {"six words", {kSeven.begin(), kSeven.end() - 1}, false},
        {"no words", {}, false},
        {"eight words",
         [] {
             auto w = kSeven;
             w.push_back("zoo");
             return w;
         }(),
         true},
        {"an empty word", sevenWith(3, ""), false},
        {"a single space", sevenWith(6, " "), false},
        {"tabs and line ends", sevenWith(0, "\t\r\n"), false},
        {"a no-break space", sevenWith(2, "\u00a0"), false},
        {"an ideographic space", sevenWith(2, "\u3000 "), false},
        {"spaces around a word are the user's", sevenWith(1, " able "), true},
        {"capitals are the user's", sevenWith(1, "Able"), true},
        {"a word outside ASCII", sevenWith(5, "été"), true},
    };
    for (const auto& each : cases)
        EXPECT_EQ(isUsableKeyPhrase(each.words, 7), each.usable) << each.name;
}

TEST(KeyPhraseTest, ThePrivateKeyIsTheProfileIdAndTheWordsAsGiven) {
    // The word " Able" keeps its space and capital in the key, a negative id keeps its minus sign,
    // and with no words the key is the id alone.
    EXPECT_EQ(privateKeyFromPhrase(4242, {"abandon", " Able", "zoo"}), "4242abandon Ablezoo");
    EXPECT_EQ(privateKeyFromPhrase(-7, {"a"}), "-7a");
    EXPECT_EQ(privateKeyFromPhrase(0, {}), "0");
}

}  // namespace
