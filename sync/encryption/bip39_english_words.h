#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace com::kurno::sync::encryption {

inline constexpr size_t kBip39EnglishWordCount = 2048;

// The BIP-39 English word list in its published order ("abandon" first, "zoo" last), compiled
// from bip39_english.txt at build time (see bip39_english.NOTICE for its source and licence).
extern const std::array<std::string_view, kBip39EnglishWordCount> kBip39EnglishWords;

}  // namespace com::kurno::sync::encryption
