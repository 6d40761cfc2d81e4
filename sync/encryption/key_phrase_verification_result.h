#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::encryption {

// The outcome of checking a key phrase entered on this device against the profile's key.
enum class KeyPhraseVerificationResult {
    SUCCESS,
    ENCRYPTION_DISABLED,
    INVALID_KEY_PHRASE,
    ERROR,
};

}  // namespace com::kurno::sync::encryption

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::encryption::KeyPhraseVerificationResult> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.encryption.KeyPhraseVerificationResult";
    static constexpr std::array<std::string_view, 4> names{"SUCCESS", "ENCRYPTION_DISABLED",
                                                           "INVALID_KEY_PHRASE", "ERROR"};
};
