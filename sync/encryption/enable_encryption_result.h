#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::encryption {

// The outcome of switching end-to-end encryption on with a key phrase.
enum class EnableEncryptionResult {
    SUCCESS,
    ALREADY_ENABLED,
    ERROR,
};

}  // namespace com::kurno::sync::encryption

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::encryption::EnableEncryptionResult> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.encryption.EnableEncryptionResult";
    static constexpr std::array<std::string_view, 3> names{"SUCCESS", "ALREADY_ENABLED", "ERROR"};
};
