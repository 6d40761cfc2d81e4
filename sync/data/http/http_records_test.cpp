/*
 * Checks the text forms, hashes and equality that the record base gives the HTTP result records.
 * An absent optional prints as "null" and hashes as 0. A string value prints raw, line breaks
 * included. Equality tells an absent value from an empty one.
 */
#include <gtest/gtest.h>

#include "sync/data/http/http_response.h"
#include "sync/data/model/record_cases_test.h"

namespace {

using namespace com::kurno::sync::util::http;
using kurno::testing::Expect;
using kurno::testing::expectAll;

// Each case of expectAll holds a label, the actual value and the expected value.
TEST(HttpRecords, TextFormsAndHashes) {
    // Code -1 is the value the engine's client sets, with no message.
    const HttpError failure(-1, std::nullopt);
    const HttpResponseBody body("line 1\nline 2");
    // A nested record prints in its own text form inside the outer one's parentheses.
    expectAll<std::string>({
        {"error without message", failure.toString(), "HttpError(code=-1, message=null)"},
        {"error", HttpError(-1, "Failed to init curl").toString(),
         "HttpError(code=-1, message=Failed to init curl)"},
        {"body keeps line ends", body.toString(), "HttpResponseBody(responseString=line 1\nline 2)"},
        {"empty response", HttpResponse(std::nullopt, std::nullopt).toString(),
         "HttpResponse(body=null, error=null)"},
        {"response with body", HttpResponse(HttpResponseBody(""), std::nullopt).toString(),
         "HttpResponse(body=HttpResponseBody(responseString=), error=null)"},
        {"response with error", HttpResponse(std::nullopt, failure).toString(),
         "HttpResponse(body=null, error=HttpError(code=-1, message=null))"},
    });
    // The hash is h = 31 × h + field hash, with strings hashed as 31-based polynomials over their
    // chars. For example, "curl" gives 3065388, and with code -1 that is -31 + 3065388 = 3065357.
    // The sum wraps at 32 bits, so 31 × 2147483647 gives 2147483617.
    expectAll<int32_t>({
        {"31 x code + hash of an absent message", failure.hashCode(), -31},
        {"31 x code + hash of the message", HttpError(-1, "curl").hashCode(), 3065357},
        {"wraps around", HttpError(2147483647, std::nullopt).hashCode(), 2147483617},
        {"neither field", HttpResponse(std::nullopt, std::nullopt).hashCode(), 0},
        {"body hash", HttpResponseBody("ok").hashCode(), 3548},
        {"31 x body hash", HttpResponse(HttpResponseBody("ok"), std::nullopt).hashCode(), 109988},
        {"error only", HttpResponse(std::nullopt, HttpError(-1, "curl")).hashCode(), 3065357},
    });
}

TEST(HttpRecords, Equality) {
    EXPECT_EQ(HttpResponse(HttpResponseBody("a"), std::nullopt),
              HttpResponse(HttpResponseBody("a"), std::nullopt));
    // An absent body and a body with empty text are different values.
    EXPECT_NE(HttpResponse(std::nullopt, std::nullopt), HttpResponse(HttpResponseBody(""), std::nullopt));
    // In the same way, an absent message differs from an empty message.
    EXPECT_NE(HttpError(-1, std::nullopt), HttpError(-1, ""));
    // Records of different types are never equal, even with matching contents.
    EXPECT_FALSE(HttpResponseBody("a").equals(HttpError(0, "a")));
    // copy replaces every field, so this message is absent rather than kept as "x".
    EXPECT_EQ(HttpError(-1, "x").copy(500, std::nullopt), HttpError(500, std::nullopt));
    EXPECT_EQ(HttpError(-1, "x").component<0>(), -1);
    EXPECT_EQ(HttpResponse(std::nullopt, std::nullopt).type().qualifiedName(),
              "com.kurno.sync.util.http.HttpResponse");
}

}  // namespace
