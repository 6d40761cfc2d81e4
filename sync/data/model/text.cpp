/*
 * Decodes UTF-8 one code point at a time and builds four operations on that decoder: UTF-16
 * length, a 31-polynomial hash over UTF-16 units, a validity check and a sanitizing copy.
 * Utf8Decoder holds a view and a byte position that next() advances, and each caller loops until
 * done(). Malformed input yields U+FFFD instead of an error. How many bytes each replacement
 * consumes decides how many units are counted or hashed. isValidUtf8 skips ASCII runs a word at a
 * time and decodes only the bytes between them. sanitizeUtf8 returns the input unchanged when that
 * check passes.
 */
#include "sync/data/model/text.h"

#include <cstdint>
#include <cstring>

namespace com::kurno::sync::util {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    // Continuation bytes have the form 10xxxxxx, so masking the top two bits must leave exactly
    // 0x80.
    return (byte & 0xC0) == 0x80;
}

// Where the run of plain ASCII that starts at `position` ends. Most texts are ASCII throughout,
// so it is looked for eight bytes at a time rather than decoded byte by byte.
size_t endOfAscii(std::string_view bytes, size_t position) {
    // Every byte below 0x80 has its top bit clear, so ANDing this mask with eight such bytes gives
    // zero.
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    uint64_t word = 0;
    while (position + sizeof word <= bytes.size()) {
        // memcpy reads the eight bytes without requiring the data pointer to be aligned.
        std::memcpy(&word, bytes.data() + position, sizeof word);
        if ((word & kHighBits) != 0) break;
        position += sizeof word;
    }
    // The byte loop handles a tail shorter than a word and finds the first non-ASCII byte inside
    // the word that stopped the fast loop.
    while (position < bytes.size() && static_cast<unsigned char>(bytes[position]) < 0x80)
        ++position;
    return position;
}

}  // namespace

char32_t Utf8Decoder::next() {
    // The caller must check done() first, because position has to lie inside the text.
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    size_t length;
    char32_t value;
    char32_t minimum;
    // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 only
    // values past 0x10FFFF. Those leads, like bare continuation bytes, fall through to the else
    // branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++position;  // a byte that cannot start a sequence
        return kReplacement;
    }
    size_t consumed = 1;
    // Stops at the sequence length, at the end of the text, or at the first byte that is not a
    // continuation. A following lead or ASCII byte is therefore never swallowed into a bad
    // sequence.
    while (consumed < length && position + consumed < text.size() &&
           isContinuation(static_cast<unsigned char>(text[position + consumed]))) {
        value = (value << 6) | (static_cast<unsigned char>(text[position + consumed]) & 0x3F);
        ++consumed;
    }
    if (consumed < length) {
        position += consumed;  // cut short: one replacement for the lead and what followed it
        return kReplacement;
    }
    // minimum is the smallest value that needs this length; for example, a three-byte form that
    // decodes below 0x800 is overlong.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++position;  // overlong, surrogate or out of range: resume after the first byte
        return kReplacement;
    }
    position += length;
    return value;
}

// Encodes one code point, choosing the byte count from the same ranges the decoder uses as its
// minimums.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

int32_t utf16Length(std::string_view utf8) {
    uint32_t units = 0;
    for (Utf8Decoder decoder{utf8}; !decoder.done();) {
        // Code points above 0xFFFF need a surrogate pair, so they count as two units. Each U+FFFD
        // counts as one, however many bytes it replaced.
        units += decoder.next() > 0xFFFF ? 2 : 1;
    }
    return static_cast<int32_t>(units);
}

int32_t utf16Hash(std::string_view utf8) {
    uint32_t hash = 0;
    // Each ASCII byte is one unit, so the prefix is hashed directly and the decoder starts where
    // the prefix ends. For example, "abc" gives (97 × 31 + 98) × 31 + 99 = 96354.
    size_t asciiPrefix = 0;
    while (asciiPrefix < utf8.size() && static_cast<unsigned char>(utf8[asciiPrefix]) < 0x80) {
        hash = hash * 31u + static_cast<unsigned char>(utf8[asciiPrefix++]);
    }
    for (Utf8Decoder decoder{utf8, asciiPrefix}; !decoder.done();) {
        const char32_t cp = decoder.next();
        if (cp > 0xFFFF) {
            // Splits the code point into high and low surrogates the way UTF-16 stores them, so
            // the hash matches one computed over UTF-16 text.
            const char32_t v = cp - 0x10000;
            hash = hash * 31u + static_cast<uint32_t>(0xD800 + (v >> 10));
            hash = hash * 31u + static_cast<uint32_t>(0xDC00 + (v & 0x3FF));
        } else {
            hash = hash * 31u + static_cast<uint32_t>(cp);
        }
    }
    // Unsigned arithmetic wraps modulo 2^32 without overflow, and the cast reinterprets those bits
    // as signed.
    return static_cast<int32_t>(hash);
}

bool isValidUtf8(std::string_view bytes) {
    for (Utf8Decoder decoder{bytes, endOfAscii(bytes, 0)}; !decoder.done();
         decoder.position = endOfAscii(bytes, decoder.position)) {
        const size_t before = decoder.position;
        if (decoder.next() == kReplacement) {
            // U+FFFD may also be spelled out legitimately (EF BF BD).
            if (decoder.position - before != 3 || bytes.substr(before, 3) != "\xEF\xBF\xBD") {
                return false;
            }
        }
    }
    return true;
}

std::string sanitizeUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    // One stray byte becomes three bytes of U+FFFD, so the output can grow past the input and a
    // little slack is reserved.
    out.reserve(bytes.size() + 8);
    for (Utf8Decoder decoder{bytes}; !decoder.done();) {
        appendUtf8(out, decoder.next());
    }
    return out;
}

}  // namespace com::kurno::sync::util
