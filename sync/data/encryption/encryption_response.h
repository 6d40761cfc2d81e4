/*
 * Holds the server's reply to encryption requests, which carries at most an error. Its one field
 * is marked optional in fields(), so the record's generic JSON code reads a reply without an
 * "error" key as having no error.
 */
#pragma once

#include <optional>
#include <tuple>

#include "sync/data/model/record.h"
#include "sync/data/synchronization/sync_error.h"

namespace com::kurno::sync::data::encryption {

// The server's reply to the encryption requests.
class EncryptionResponse final : public util::Record<EncryptionResponse> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.encryption.EncryptionResponse";

    explicit EncryptionResponse(std::optional<synchronization::SyncError> error = std::nullopt)
        : error_(std::move(error)) {}

    static constexpr auto fields() {
        return std::tuple{util::field("error", &EncryptionResponse::error_, {.optional = true})};
    }

    const std::optional<synchronization::SyncError>& error() const { return error_; }

private:
    std::optional<synchronization::SyncError> error_;
};

}  // namespace com::kurno::sync::data::encryption
