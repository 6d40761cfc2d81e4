#include "sync/merge/passwords/password_host.h"

#include <gtest/gtest.h>

namespace com::kurno::sync::merge::passwords {
namespace {

struct HostCase {
    const char* host;
    bool urlLike;
    const char* normalized;
};

class PasswordHostTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(PasswordHostTest, KeepsTheSiteNameOfAHostSavedAsAUrl) {
    EXPECT_EQ(isUrlLikeHost(GetParam().host), GetParam().urlLike);
    EXPECT_EQ(normalizedHost(GetParam().host), GetParam().normalized);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, PasswordHostTest,
    ::testing::Values(HostCase{"https://site.example/login", true, "site.example"},
                      HostCase{"site.example/path/deeper", true, "site.example"},
                      HostCase{"https://", true, ""}, HostCase{"https://site.example", true, "site.example"},
                      HostCase{"HTTP://site.example:8443/x", true, "site.example:8443"},
                      HostCase{"android-app+x.y://com.example.app", true, "com.example.app"},
                      HostCase{"://site.example/a", true, "site.example"},
                      // A URL in the path or the query never names the site.
                      HostCase{"https://bank.example/login?next=https://evil.example/", true, "bank.example"},
                      HostCase{"bank.example/redirect/https://evil.example", true, "bank.example"},
                      HostCase{"https://bank.example?next=https://evil.example", true, "bank.example"},
                      HostCase{"https://bank.example#https://evil.example", true, "bank.example"},
                      HostCase{"site.example", false, "site.example"}, HostCase{"", false, ""}));

}  // namespace
}  // namespace com::kurno::sync::merge::passwords
