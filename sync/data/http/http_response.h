#pragma once

#include <optional>
#include <tuple>

#include "sync/data/http/http_error.h"
#include "sync/data/http/http_response_body.h"
#include "sync/data/model/record.h"

namespace com::kurno::sync::util::http {

// The outcome of one HTTP request. The engine's client sets exactly one of body and error;
// records built by a host may break that, so readers test body first.
class HttpResponse final : public Record<HttpResponse> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.util.http.HttpResponse";

    HttpResponse(std::optional<HttpResponseBody> body, std::optional<HttpError> error)
        : body_(std::move(body)), error_(std::move(error)) {}

    static constexpr auto fields() {
        return std::tuple{field("body", &HttpResponse::body_), field("error", &HttpResponse::error_)};
    }

    const std::optional<HttpResponseBody>& body() const { return body_; }
    const std::optional<HttpError>& error() const { return error_; }

private:
    std::optional<HttpResponseBody> body_;
    std::optional<HttpError> error_;
};

}  // namespace com::kurno::sync::util::http
