#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/data/model/record.h"

namespace com::kurno::sync::util::http {

// A request that failed before it completed at the transport level.
class HttpError final : public Record<HttpError> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.util.http.HttpError";

    HttpError(int32_t code, std::optional<std::string> message) : code_(code), message_(std::move(message)) {}

    static constexpr auto fields() {
        return std::tuple{field("code", &HttpError::code_), field("message", &HttpError::message_)};
    }

    // The engine's HTTP client always sets -1.
    int32_t code() const { return code_; }
    const std::optional<std::string>& message() const { return message_; }

private:
    int32_t code_;
    std::optional<std::string> message_;
};

}  // namespace com::kurno::sync::util::http
