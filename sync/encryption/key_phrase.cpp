#include "sync/encryption/key_phrase.h"

#include <algorithm>

#include "sync/data/model/text.h"

namespace com::kurno::sync::encryption {
namespace {

// White space as a user's keyboard or clipboard may produce it: the ASCII controls and the
// Unicode space, line and paragraph separators.
bool isWhiteSpace(char32_t codePoint) {
    if ((codePoint >= 0x09 && codePoint <= 0x0D) || (codePoint >= 0x1C && codePoint <= 0x20)) return true;
    if (codePoint == 0xA0 || codePoint == 0x1680 || codePoint == 0x2028 || codePoint == 0x2029) return true;
    if (codePoint >= 0x2000 && codePoint <= 0x200A) return true;
    return codePoint == 0x202F || codePoint == 0x205F || codePoint == 0x3000;
}

bool isBlank(const std::string& word) {
    util::Utf8Decoder decoder{word};
    while (!decoder.done()) {
        if (!isWhiteSpace(decoder.next())) return false;
    }
    return true;
}

}  // namespace

bool isUsableKeyPhrase(const std::vector<std::string>& words, size_t minimumLength) {
    return words.size() >= minimumLength && std::none_of(words.begin(), words.end(), isBlank);
}

std::string privateKeyFromPhrase(int64_t profileId, const std::vector<std::string>& words) {
    std::string key = std::to_string(profileId);
    for (const std::string& word : words)
        key += word;
    return key;
}

}  // namespace com::kurno::sync::encryption
