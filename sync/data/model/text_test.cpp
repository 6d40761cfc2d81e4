/*
 * Table-driven checks of text handling. They confirm that UTF-16 length, hash and sanitized copy
 * agree for valid text, surrogate pairs and malformed input, and that validity holds exactly when
 * sanitizing leaves the text unchanged. They also confirm that ASCII runs around multibyte
 * sequences do not hide bad bytes, and that scalar hashes keep their pinned values.
 */
#include "sync/data/model/text.h"

#include <gtest/gtest.h>

#include "sync/data/model/hash.h"

namespace {

using namespace com::kurno::sync::util;

struct TextCase {
    const char* name;
    std::string utf8;
    int32_t units;
    int32_t hash;
    std::string sanitized;
};

// Expected hashes are the 31-polynomial over UTF-16 code units, as other platforms compute them.
TEST(Text, Utf16LengthHashAndSanitizing) {
    // The row of twenty letters pushes the hash past 32 bits to exercise wrapping. The
    // encoded-surrogate row expects three replacements: the decoder rejects the whole decoded
    // value and advances one byte, then each of the two continuation bytes is replaced on its own.
    const TextCase cases[] = {
        {"empty", "", 0, 0, ""},
        {"ascii", "abc", 3, 96354, "abc"},
        {"two-byte", "\xC3\xA4", 1, 228, "\xC3\xA4"},
        {"non-BMP is a surrogate pair", "\xF0\x9F\x98\x80", 2, 1772899, "\xF0\x9F\x98\x80"},
        {"non-BMP between ascii",
         "a\xF0\x9F\x98\x80"
         "b",
         4, 57849694,
         "a\xF0\x9F\x98\x80"
         "b"},
        {"wraps without overflow", "zzzzzzzzzzzzzzzzzzzz", 20, 1718487168, "zzzzzzzzzzzzzzzzzzzz"},
        {"lone continuation byte", "a\x80", 2, 68540, "a\xEF\xBF\xBD"},
        {"cut-short sequence", "\xE2\x82", 1, 65533, "\xEF\xBF\xBD"},
        {"encoded surrogate", "\xED\xA0\x80", 3, static_cast<int32_t>((65533u * 31u + 65533u) * 31u + 65533u),
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"spelled-out replacement character is valid", "\xEF\xBF\xBD", 1, 65533, "\xEF\xBF\xBD"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(utf16Length(each.utf8), each.units);
        EXPECT_EQ(utf16Hash(each.utf8), each.hash);
        EXPECT_EQ(sanitizeUtf8(each.utf8), each.sanitized);
        // Ties isValidUtf8 to the decoder, because validity is expected exactly when sanitizing
        // returns the bytes it was given.
        EXPECT_EQ(isValidUtf8(each.utf8), each.utf8 == each.sanitized);
    }
}

// Runs of plain ASCII are passed over a word at a time: a malformed byte is still found wherever
// it stands among them, and a well-formed sequence between them still passes.
TEST(Text, ValidityOfSequencesAmongLongAsciiRuns) {
    // Nineteen is not a multiple of eight, so runs end partway through a word and the byte-by-byte
    // tail loop is reached.
    const std::string run(19, 'a');
    // Bad bytes are placed at the end, at the start, after a second run, after a seven-byte run,
    // and right after a word boundary at offset 16. In that last case the lead byte is followed by
    // ASCII, so the sequence is cut short.
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {run, true},
        {run + "\xC3\xA4" + run, true},
        {run.substr(0, 8) + "\xF0\x9F\x98\x80" + run.substr(0, 9), true},
        {run + "\x80", false},
        {"\xFF" + run, false},
        {run + "\xC3\xA4" + run + "\xE2\x82", false},
        {run.substr(0, 7) + "\xED\xA0\x80" + run, false},
        {run.substr(0, 16) + "\xC3" + run, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(isValidUtf8(each.text), each.valid) << testing::PrintToString(each.text);
}

TEST(Text, ScalarHashes) {
    EXPECT_EQ(hashOf(true), 1231);
    EXPECT_EQ(hashOf(false), 1237);
    // The expected values match XOR of the upper and lower 32 bits: 1 ^ 0 = 1, and for -1 both
    // halves are equal, giving 0.
    EXPECT_EQ(hashOf(int64_t{1} << 32), 1);
    EXPECT_EQ(hashOf(int64_t{-1}), 0);
    EXPECT_EQ(hashOf(int64_t{INT64_MIN}), INT32_MIN);
    // The expected value is computed in unsigned arithmetic, so combineHash must wrap at 32 bits
    // instead of overflowing.
    EXPECT_EQ(combineHash(INT32_MAX, 1), static_cast<int32_t>(0x7FFFFFFFu * 31u + 1u));
}

}  // namespace
