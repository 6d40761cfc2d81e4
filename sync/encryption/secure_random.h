#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace com::kurno::sync::encryption {

// A source of independent, uniformly distributed 32-bit words.
using RandomWordSource = std::function<uint32_t()>;

// A word from the kernel's cryptographically secure generator. When the generator cannot
// answer the draw fails: there is no weaker fallback.
uint32_t secureRandomWord();

// The words 0 .. limit-1 fall evenly onto [0, bound): limit is the largest multiple of bound
// that is not above 2^32. A word at or above it would favour the low values, so it is drawn again.
uint64_t acceptedWordLimit(uint32_t bound);

// A uniformly distributed value in [0, bound); bound must be positive.
uint32_t uniformBelow(uint32_t bound, const RandomWordSource& nextWord);

// count distinct values of [0, size), uniform over all ordered choices: the first count entries
// of a random permutation (a partial Fisher-Yates shuffle). count must not exceed size.
std::vector<size_t> drawDistinct(size_t count, size_t size, const RandomWordSource& nextWord);

}  // namespace com::kurno::sync::encryption
