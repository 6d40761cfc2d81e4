/*
 * Converts text at the host boundary in both directions. Decoding walks the input one sequence at
 * a time and checks the lead byte, the continuation bytes and the decoded value, putting a
 * replacement in place of anything malformed. Encoding copies the text into a malloc buffer, first
 * joining adjacent surrogate forms, and freeHostText releases that buffer with free.
 */
#include "sync/capi/frame/host_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace com::kurno::sync::capi {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Continuation bytes have the bit pattern 10xxxxxx.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// The length a lead byte announces; 0 for a byte that cannot start a sequence.
size_t sequenceLength(unsigned char lead) {
    // Continuation bytes (0x80 to 0xBF) and 0xF8 to 0xFF fall through to 0.
    if (lead >= 0xC0U && lead <= 0xDFU) return 2;
    if (lead >= 0xE0U && lead <= 0xEFU) return 3;
    if (lead >= 0xF0U && lead <= 0xF7U) return 4;
    return 0;
}

uint32_t codePoint(const unsigned char* bytes, size_t length) {
    // Indexed by sequence length; each mask keeps the payload bits of the lead byte.
    static constexpr unsigned char kLeadMasks[] = {0, 0, 0x1FU, 0x0FU, 0x07U};
    uint32_t value = bytes[0] & kLeadMasks[length];
    for (size_t i = 1; i < length; ++i) {
        value = (value << 6U) | (bytes[i] & 0x3FU);
    }
    return value;
}

bool isWellFormed(uint32_t value, size_t length) {
    // The smallest value each length may carry; anything below it is an overlong form.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80U, 0x800U, 0x10000U};
    const bool surrogate = value >= 0xD800U && value <= 0xDFFFU;
    return value >= kSmallest[length] && !surrogate && value <= 0x10FFFFU;
}

// True when the three bytes at `at` are 0xED, a second byte within [low, high] and a continuation
// byte. High surrogates use a second byte of 0xA0 to 0xAF and low surrogates 0xB0 to 0xBF.
bool isSurrogateForm(std::string_view text, size_t at, unsigned char low, unsigned char high) {
    if (at + 3 > text.size()) return false;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    return static_cast<unsigned char>(text[at]) == 0xEDU && second >= low && second <= high &&
           isContinuation(static_cast<unsigned char>(text[at + 2]));
}

// Writes only the four-byte form, so callers pass only values of 0x10000 or more.
void appendCodePoint(std::string& out, uint32_t value) {
    out += static_cast<char>(0xF0U | (value >> 18U));
    out += static_cast<char>(0x80U | ((value >> 12U) & 0x3FU));
    out += static_cast<char>(0x80U | ((value >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (value & 0x3FU));
}

}  // namespace

std::string decodeHostText(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t size = std::strlen(text);
    std::string out;
    // The input size is only a starting point: each replaced byte becomes three bytes.
    out.reserve(size);
    size_t at = 0;
    while (at < size) {
        const unsigned char lead = bytes[at];
        if (lead < 0x80U) {
            out += static_cast<char>(lead);
            ++at;
            continue;
        }
        const size_t length = sequenceLength(lead);
        if (length == 0) {
            out += kReplacement;
            ++at;
            continue;
        }
        size_t present = 1;
        // Counting stops at the end of the text or at the first byte that is not a continuation
        // byte.
        while (present < length && at + present < size && isContinuation(bytes[at + present])) {
            ++present;
        }
        if (present < length) {
            out += kReplacement;
            // The lead byte and the continuation bytes present become one replacement, and
            // decoding resumes at the byte that broke the sequence. With F0 9F C3 A9, one
            // replacement is written and C3 A9 then decodes as a sequence of its own.
            at += present;
            continue;
        }
        if (!isWellFormed(codePoint(bytes + at, length), length)) {
            out += kReplacement;
            // Only the lead byte is skipped, so its continuation bytes each become a replacement
            // afterwards: C0 80 gives two.
            ++at;
            continue;
        }
        out.append(text + at, length);
        at += length;
    }
    return out;
}

namespace {

char* copyForHost(std::string_view text) {
    // malloc pairs with the free in freeHostText.
    auto* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (buffer == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}

}  // namespace

char* encodeHostText(std::string_view text) {
    // Only a surrogate's three-byte form (lead byte 0xED) needs rewriting; most texts are copied.
    if (text.find('\xED') == std::string_view::npos) {
        return copyForHost(text);
    }
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        // Joins a pair only when a high form is directly followed by a low form; a lone form of
        // either kind is copied byte by byte.
        if (isSurrogateForm(text, at, 0xA0U, 0xAFU) && isSurrogateForm(text, at + 3, 0xB0U, 0xBFU)) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(text.data() + at);
            const uint32_t high = codePoint(bytes, 3);
            const uint32_t low = codePoint(bytes + 3, 3);
            // With ED A0 BD ED B8 80, high is 0xD83D and low is 0xDE00, so the value is 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
            appendCodePoint(out, 0x10000U + ((high - 0xD800U) << 10U) + (low - 0xDC00U));
            at += 6;
            continue;
        }
        out += text[at];
        ++at;
    }
    return copyForHost(out);
}

void freeHostText(const char* text) {
    // The buffer reaches the host as const char*, but it was allocated writable by copyForHost.
    std::free(const_cast<char*>(text));
}

}  // namespace com::kurno::sync::capi
