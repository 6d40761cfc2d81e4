#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace com::kurno::sync::util {

// Library text is UTF-8; where the system counts or hashes text it counts UTF-16 code units.
// Malformed UTF-8 counts as U+FFFD per offending byte sequence, as the decoder below reads it.

// Number of UTF-16 code units the text occupies.
int32_t utf16Length(std::string_view utf8);

// 31-polynomial over the UTF-16 code units, 32-bit wrapping.
int32_t utf16Hash(std::string_view utf8);

// The text with every malformed sequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view bytes);

bool isValidUtf8(std::string_view bytes);

// Visits every code point of the text (malformed sequences yield U+FFFD) and
// returns the number of bytes consumed for it. Shared by the functions above.
struct Utf8Decoder {
    std::string_view text;
    size_t position = 0;

    bool done() const { return position >= text.size(); }
    // Next code point; U+FFFD for a malformed sequence.
    char32_t next();
};

void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace com::kurno::sync::util
