#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace com::kurno::sync::encryption {

// Whether the words can make a key phrase: at least minimumLength of them and none blank (empty
// or white space only). More words are accepted; words are never trimmed nor changed in case,
// since every device must derive the same key from what its user typed.
bool isUsableKeyPhrase(const std::vector<std::string>& words, size_t minimumLength);

// The private key every device of the profile derives from the phrase: the profile id in
// decimal followed by the words as given, in order, with no separator.
std::string privateKeyFromPhrase(int64_t profileId, const std::vector<std::string>& words);

}  // namespace com::kurno::sync::encryption
