#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "sync/data/model/record.h"

namespace com::kurno::sync::data::synchronization {

// The error any server reply may carry.
class SyncError final : public util::Record<SyncError> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.synchronization.SyncError";

    SyncError(int32_t code, std::string name) : code_(code), name_(std::move(name)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("code", &SyncError::code_), field("name", &SyncError::name_)};
    }

    // The server's error code; the engine decides what it means.
    int32_t code() const { return code_; }
    // The server's name for the error; shown in logs only.
    const std::string& name() const { return name_; }

private:
    int32_t code_;
    std::string name_;
};

}  // namespace com::kurno::sync::data::synchronization
