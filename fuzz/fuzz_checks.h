#pragma once

// What every fuzz target asserts beyond the sanitizers: a broken promise prints what was
// promised and aborts, which the fuzzer reports as a crash with the input that caused it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kurno::fuzz {

// Seeds and dictionaries put this text into values, keys and payloads. Readers must never echo
// their input into a failure: inputs carry passwords, tokens and payloads, and failures reach
// logs. No reader's own text contains it, so finding it in a failure means input was echoed.
inline constexpr std::string_view kInputMarker = "fuzzMARKER";

[[noreturn]] inline void fail(std::string_view promise, std::string_view detail = {}) {
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(promise.size()), promise.data());
    if (!detail.empty()) {
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    }
    std::abort();
}

inline void require(bool holds, std::string_view promise, std::string_view detail = {}) {
    if (!holds) fail(promise, detail);
}

// A failure's text names types, keys and offsets only: printable ASCII, never the marker.
inline void requireCleanErrorText(std::string_view text) {
    require(text.find(kInputMarker) == std::string_view::npos, "an error text never quotes its input", text);
    for (const char each : text) {
        const auto byte = static_cast<unsigned char>(each);
        require(byte >= 0x20 && byte < 0x7f, "an error text is printable ASCII", text);
    }
}

// Reads a fuzzer's bytes front to back; past the end every read gives zeros or empty texts.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t below(uint32_t bound) { return bound == 0 ? 0 : byte() % bound; }
    bool flag() { return (byte() & 1) != 0; }
    int64_t number() {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | byte();
        return static_cast<int64_t>(value);
    }
    // Up to the next NUL byte or maxLength bytes, whichever comes first.
    std::string text(size_t maxLength) {
        std::string out;
        while (at_ < size_ && out.size() < maxLength) {
            const auto each = static_cast<char>(data_[at_++]);
            if (each == '\0') break;
            out.push_back(each);
        }
        return out;
    }
    std::string_view rest() {
        const std::string_view out(reinterpret_cast<const char*>(data_) + at_, size_ - at_);
        at_ = size_;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace kurno::fuzz
