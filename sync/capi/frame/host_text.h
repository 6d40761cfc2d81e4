#pragma once

#include <string>
#include <string_view>

namespace com::kurno::sync::capi {

// A host's NUL-terminated UTF-8 text as library text. Malformed input becomes U+FFFD: one for a
// sequence cut short (its lead byte and the continuation bytes present), one for the first byte
// of a sequence that cannot start, is overlong, encodes a surrogate or lies above U+10FFFF.
std::string decodeHostText(const char* text);

// Library text as a new NUL-terminated UTF-8 buffer for the host (freed with freeHostText). A
// surrogate pair written as two three-byte forms becomes one four-byte sequence; a U+0000 inside
// the text ends it for a C reader.
char* encodeHostText(std::string_view text);

void freeHostText(const char* text);

}  // namespace com::kurno::sync::capi
