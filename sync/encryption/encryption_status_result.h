#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::encryption {

// Whether this device can read and write the profile's end-to-end encrypted items: INVALID when the server
// holds a key that this device lacks or that differs from its own.
enum class EncryptionStatusResult {
    DISABLED,
    ENABLED,
    INVALID,
};

}  // namespace com::kurno::sync::encryption

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::encryption::EncryptionStatusResult> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.encryption.EncryptionStatusResult";
    static constexpr std::array<std::string_view, 3> names{"DISABLED", "ENABLED", "INVALID"};
};
