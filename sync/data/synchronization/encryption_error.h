#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::data::synchronization {

// Why a synchronizer run failed on end-to-end encryption.
enum class EncryptionError {
    VALID_ENCRYPTION_KEY_NOT_FOUND,  // the server found no valid key in the request
    ENCRYPTION_KEY_DISABLED,         // encryption was turned off remotely
};

}  // namespace com::kurno::sync::data::synchronization

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::data::synchronization::EncryptionError> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.data.synchronization.EncryptionError";
    static constexpr std::array<std::string_view, 2> names{"VALID_ENCRYPTION_KEY_NOT_FOUND",
                                                           "ENCRYPTION_KEY_DISABLED"};
};
