#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "sync/data/model/record.h"
#include "sync/data/synchronization/sync_error.h"

namespace com::kurno::sync::data::synchronization {

// The server's reply to a push request. "offset" must be present in the reply, though it may be null.
class PushResponse final : public util::Record<PushResponse> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.synchronization.PushResponse";

    PushResponse(std::optional<SyncError> error, std::optional<std::string> offset)
        : error_(std::move(error)), offset_(std::move(offset)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("error", &PushResponse::error_, {.optional = true}),
                          field("offset", &PushResponse::offset_)};
    }

    const std::optional<SyncError>& error() const { return error_; }
    // The server's cursor after the push.
    const std::optional<std::string>& offset() const { return offset_; }

private:
    std::optional<SyncError> error_;
    std::optional<std::string> offset_;
};

}  // namespace com::kurno::sync::data::synchronization
