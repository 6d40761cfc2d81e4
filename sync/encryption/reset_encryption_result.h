#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::encryption {

// The outcome of dropping the profile's encryption key on the server (a forgotten phrase).
enum class ResetEncryptionResult {
    SUCCESS,
    ALREADY_DISABLED,
    ERROR,
};

}  // namespace com::kurno::sync::encryption

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::encryption::ResetEncryptionResult> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.encryption.ResetEncryptionResult";
    static constexpr std::array<std::string_view, 3> names{"SUCCESS", "ALREADY_DISABLED", "ERROR"};
};
