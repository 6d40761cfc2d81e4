/*
 * Checks the host-text rules table by table. Each decoding row runs as its own parameterised test,
 * and each encoding row checks the joining of surrogate pairs. A separate test checks that an
 * embedded U+0000 ends the text for a C reader. The last test runs every decoding row through the
 * exported symbol table and back.
 */
#include "sync/capi/frame/host_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "libkurnosync_api.h"

namespace com::kurno::sync::capi {
namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// A case's description as a test name: its words run together, each capitalised, so that the
// name stays the same from build to build.
template <typename Case>
std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    bool wordStarts = true;
    // Runs of letters and digits become capitalised words and everything else is dropped, so
    // "four-byte (a surrogate pair inside)" becomes FourByteASurrogatePairInside, a name made only
    // of characters gtest accepts.
    for (const char c : std::string_view(info.param.what)) {
        const bool alphanumeric = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (alphanumeric)
            name += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStarts = !alphanumeric;
    }
    return name;
}

// `in` reaches the decoder through c_str, so a row cannot carry a NUL inside its input.
struct DecodeCase {
    const char* what;
    std::string in;
    std::string out;
};

// Every rule of the host-text decoding, one row each.
const DecodeCase kDecodeCases[] = {
    {"plain ASCII", "abc", "abc"},
    {"empty", "", ""},
    {"two-byte", "\xC3\xA9", "\xC3\xA9"},
    {"largest three-byte", "\xEF\xBF\xBF", "\xEF\xBF\xBF"},
    {"four-byte (a surrogate pair inside)", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"invalid byte between two letters", "a\x80z", "a" + R + "z"},
    {"byte that cannot start", "\xFF", R},
    {"five-byte form: each byte", "\xF8\x88\x80\x80\x80", R + R + R + R + R},
    {"two-byte cut by the end", "a\xC3", "a" + R},
    {"three-byte cut by a letter", "\xE2\x82z", R + "z"},
    {"four-byte cut by the end", "\xF0\x9F\x98", R},
    {"four-byte cut by a new lead", "\xF0\x9F\xC3\xA9", R + "\xC3\xA9"},
    {"overlong two-byte", "\xC0\x80", R + R},
    {"overlong three-byte", "\xE0\x80\xAF", R + R + R},
    {"overlong four-byte", "\xF0\x8F\xBF\xBF", R + R + R + R},
    {"surrogate", "\xED\xA0\x80", R + R + R},
    {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
    {"lone continuation", "\xBF", R},
};

class HostTextDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(HostTextDecode, FollowsTheReplacementRules) {
    // The row's description is printed with a failure, so the failing rule is named.
    EXPECT_EQ(decodeHostText(GetParam().in.c_str()), GetParam().out) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostTextDecode, ::testing::ValuesIn(kDecodeCases), nameOf<DecodeCase>);

struct EncodeCase {
    const char* what;
    std::string text;
    std::string out;
};

// Both lone-surrogate rows stay unchanged because a pair is joined only when the high form
// directly precedes the low form.
const EncodeCase kEncodeCases[] = {
    {"well-formed text unchanged", "a\xC3\xA9\xF0\x9F\x98\x80", "a\xC3\xA9\xF0\x9F\x98\x80"},
    {"a surrogate pair in two three-byte forms becomes one four-byte sequence", "\xED\xA0\xBD\xED\xB8\x80",
     "\xF0\x9F\x98\x80"},
    {"a lone high surrogate keeps its three-byte form", "x\xED\xA0\xBDy", "x\xED\xA0\xBDy"},
    {"a lone low surrogate keeps its three-byte form", "\xED\xB8\x80", "\xED\xB8\x80"},
};

class HostTextEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(HostTextEncode, WritesUtf8ForTheHost) {
    // The buffer comes from the same allocator that freeHostText releases, so every case frees it
    // after comparing.
    char* buffer = encodeHostText(GetParam().text);
    EXPECT_EQ(std::string(buffer), GetParam().out) << GetParam().what;
    freeHostText(buffer);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostTextEncode, ::testing::ValuesIn(kEncodeCases), nameOf<EncodeCase>);

TEST(HostText, ATextHoldingU0000EndsThereForACReader) {
    // The length argument keeps the embedded NUL that a plain literal would cut off.
    char* buffer = encodeHostText(std::string("ab\0cd", 5));
    EXPECT_EQ(std::strlen(buffer), 2U);
    freeHostText(buffer);
}

// Both directions through the table: a text goes in as an object and comes back out.
TEST(HostText, RoundTripsThroughTheTable) {
    // The exported table is reached the way a C host reaches it.
    const auto& util = libkurnosync_symbols()->root.com.kurno.sync.util;
    // The expected text is the decoding result: no expected output holds a surrogate's three-byte
    // form, so the way back copies the text unchanged.
    for (const auto& [what, in, out] : kDecodeCases) {
        const libkurnosync_kref_Any object = util.stringToObject(in.c_str());
        const char* back = util.objectToString(object);
        // ASSERT stops the test here, because building a string from a NULL result would be
        // undefined.
        ASSERT_NE(back, nullptr) << what;
        EXPECT_EQ(std::string(back), out) << what;
        // Both results are released through the table's own disposers, once each.
        libkurnosync_symbols()->DisposeString(back);
        libkurnosync_symbols()->DisposeStablePointer(object.ref);
    }
}

}  // namespace
}  // namespace com::kurno::sync::capi
