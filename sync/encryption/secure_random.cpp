/*
 * Makes uniform random integers from 32-bit words. secureRandomWord reads each word from the
 * kernel through getrandom. acceptedWordLimit and uniformBelow turn words into values below a
 * bound by rejecting the uneven top of the word range, and drawDistinct runs a partial shuffle on
 * those values. Each function that draws takes its word source as an argument, so tests can script
 * the words.
 */
#include "sync/encryption/secure_random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <utility>

#include "sync/data/model/exception.h"
#include "sync/data/model/illegal_argument_exception.h"

namespace com::kurno::sync::encryption {
namespace {

// 2^32, the number of distinct 32-bit words; it is held in 64 bits because it does not fit in
// uint32_t.
constexpr uint64_t kWordCount = uint64_t{1} << 32;

class SecureRandomException : public util::KurnoException {
public:
    explicit SecureRandomException(const std::string& message)
        : KurnoException(message, "com.kurno.sync.encryption.SecureRandomException") {}
};

}  // namespace

uint32_t secureRandomWord() {
    unsigned char bytes[sizeof(uint32_t)];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        // Blocks only until the kernel's generator is seeded, once after boot.
        const ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        // getrandom may return fewer bytes than asked or be interrupted by a signal; EINTR retries
        // the rest, and any other error throws with the system's message.
        if (got < 0) {
            if (errno == EINTR) continue;
            throw SecureRandomException(std::string("The system's secure random source failed: ") +
                                        std::strerror(errno));
        }
        filled += static_cast<size_t>(got);
    }
    uint32_t word;
    // The bytes are copied in the machine's byte order; since each byte is uniform, so is the
    // word.
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

uint64_t acceptedWordLimit(uint32_t bound) {
    if (bound == 0) throw util::IllegalArgumentException("A random value below 0 does not exist.");
    // For bound 10: 2^32 % 10 = 6, so the limit is 2^32 - 6 and the six highest words are
    // rejected.
    return kWordCount - kWordCount % bound;
}

uint32_t uniformBelow(uint32_t bound, const RandomWordSource& nextWord) {
    const uint64_t limit = acceptedWordLimit(bound);
    for (;;) {
        const uint32_t word = nextWord();
        if (word < limit) return word % bound;
    }
}

std::vector<size_t> drawDistinct(size_t count, size_t size, const RandomWordSource& nextWord) {
    // size is capped at the largest uint32_t so that size - i always fits the bound passed to
    // uniformBelow.
    if (count > size || size > std::numeric_limits<uint32_t>::max()) {
        throw util::IllegalArgumentException("Cannot draw " + std::to_string(count) + " distinct values of " +
                                             std::to_string(size) + ".");
    }
    std::vector<size_t> values(size);
    std::iota(values.begin(), values.end(), size_t{0});
    for (size_t i = 0; i < count; ++i) {
        // j lies in [i, size), so each step picks one of the values not yet chosen and moves it to
        // position i.
        const size_t j = i + uniformBelow(static_cast<uint32_t>(size - i), nextWord);
        std::swap(values[i], values[j]);
    }
    values.resize(count);
    return values;
}

}  // namespace com::kurno::sync::encryption
