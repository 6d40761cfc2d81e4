/*
 * Declares a one-field record that holds the raw text of an HTTP response, with its JSON key given
 * once in fields().
 */
#pragma once

#include <string>
#include <tuple>

#include "sync/data/model/record.h"

namespace com::kurno::sync::util::http {

// The whole text of a completed response, whatever its HTTP status.
class HttpResponseBody final : public Record<HttpResponseBody> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.util.http.HttpResponseBody";

    // Explicit, so a plain string never turns into a body by itself.
    explicit HttpResponseBody(std::string responseString) : responseString_(std::move(responseString)) {}

    static constexpr auto fields() {
        return std::tuple{field("responseString", &HttpResponseBody::responseString_)};
    }

    const std::string& responseString() const { return responseString_; }

private:
    // The text as received, with line breaks kept.
    std::string responseString_;
};

}  // namespace com::kurno::sync::util::http
