/*
 * Checks, row by row, that isUrlLikeHost and normalizedHost agree with a table of saved hosts:
 * whether each counts as a URL, and the site name it reduces to. Each row's name becomes the
 * generated test's name.
 */
#include "sync/merge/passwords/password_host.h"

#include <gtest/gtest.h>

namespace com::kurno::sync::merge::passwords {
namespace {

// One row: `urlLike` and `normalized` are the expected answers for `host`.
struct HostCase {
    const char* name;
    const char* host;
    bool urlLike;
    const char* normalized;
};

class PasswordHostTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(PasswordHostTest, KeepsTheSiteNameOfAHostSavedAsAUrl) {
    EXPECT_EQ(isUrlLikeHost(GetParam().host), GetParam().urlLike);
    EXPECT_EQ(normalizedHost(GetParam().host), GetParam().normalized);
}

// A port stays in the site name, and a scheme of any case or characters is dropped. A URL in the
// path, query or fragment is cut away at the first "/", "?" or "#", so the outer site is kept. A
// plain host and the empty text are not URL-like and come back as they were.
INSTANTIATE_TEST_SUITE_P(
    Hosts, PasswordHostTest,
    ::testing::Values(
        HostCase{"UrlWithAPath", "https://site.example/login", true, "site.example"},
        HostCase{"HostWithAPathAndNoScheme", "site.example/path/deeper", true, "site.example"},
        HostCase{"SchemeAlone", "https://", true, ""},
        HostCase{"UrlWithoutAPath", "https://site.example", true, "site.example"},
        HostCase{"UpperCaseSchemeAndAPort", "HTTP://site.example:8443/x", true, "site.example:8443"},
        HostCase{"AppScheme", "android-app+x.y://com.example.app", true, "com.example.app"},
        HostCase{"EmptyScheme", "://site.example/a", true, "site.example"},
        // A URL in the path or the query never names the site.
        HostCase{"UrlInTheQuery", "https://bank.example/login?next=https://evil.example/", true,
                 "bank.example"},
        HostCase{"UrlInThePath", "bank.example/redirect/https://evil.example", true, "bank.example"},
        HostCase{"UrlInAQueryWithoutAPath", "https://bank.example?next=https://evil.example", true,
                 "bank.example"},
        HostCase{"UrlInTheFragment", "https://bank.example#https://evil.example", true, "bank.example"},
        HostCase{"PlainHost", "site.example", false, "site.example"}, HostCase{"Empty", "", false, ""}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace com::kurno::sync::merge::passwords
