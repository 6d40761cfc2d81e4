/*
 * Checks that the dictionary's words hash to the published list's digest and have the list's
 * shape, and that each thread gets a distinct instance whose list is built once and stays usable
 * after its thread ends.
 */
#include "sync/encryption/dictionary.h"

#include <sodium.h>

#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

namespace {

using com::kurno::sync::encryption::Dictionary;

// SHA-256 of bip39_english.txt as published: the words, each followed by a line feed.
constexpr const char* kPublishedListSha256 =
    "2f5eed53a4727b4bf8880d8f3f199efc90e58503646d9ff8eff3a2ed3b24dbda";

// Hex-encodes libsodium's SHA-256 of the text; the buffer holds two digits per digest byte plus
// the terminator.
std::string sha256Hex(const std::string& text) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

TEST(DictionaryTest, TheCompiledListIsThePublishedBip39EnglishList) {
    const std::vector<std::string>& words = Dictionary::instance()->dictionary();
    // Rebuilds the published file's layout, each word followed by a line feed, so the digests can
    // match.
    std::string file;
    for (const std::string& word : words)
        file += word + "\n";

    EXPECT_EQ(sha256Hex(file), kPublishedListSha256);
    // ASSERT stops the test on a wrong count, before front() and back() could read an empty list.
    ASSERT_EQ(words.size(), 2048u);
    EXPECT_EQ(words.front(), "abandon");
    EXPECT_EQ(words.back(), "zoo");
    for (const std::string& word : words) {
        EXPECT_TRUE(word.size() >= 3 && word.size() <= 8) << word;
        EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            << word;
    }
    EXPECT_EQ(Dictionary::instance()->keyPhraseLength(), 7u);
}

TEST(DictionaryTest, EachThreadHasItsOwnInstanceBuiltOnce) {
    const std::shared_ptr<Dictionary> mine = Dictionary::instance();
    EXPECT_EQ(Dictionary::instance(), mine);
    // The same address shows the list lives in the instance and is not rebuilt per call.
    EXPECT_EQ(&mine->dictionary(), &Dictionary::instance()->dictionary());

    std::shared_ptr<Dictionary> others;
    // Joining before reading others makes the other thread's write visible here.
    std::thread([&] { others = Dictionary::instance(); }).join();
    ASSERT_NE(others, nullptr);
    // A different pointer proves the other thread got its own instance.
    EXPECT_NE(others, mine);
    // The instance outlives its thread for whoever holds it.
    EXPECT_EQ(others->dictionary(), mine->dictionary());
}

}  // namespace
