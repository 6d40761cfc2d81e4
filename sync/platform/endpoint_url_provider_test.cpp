#include "sync/platform/endpoint_url_provider.h"

#include <gtest/gtest.h>

namespace {

using com::kurno::sync::data::api::EndpointUrlProviderImpl;

// Request paths are appended to the base URL directly, so it must be an HTTPS address of some
// host whose path is exactly "/v1", without a trailing slash.
TEST(EndpointUrlProviderTest, TheBuiltInBaseUrlIsAnHttpsAddressWhosePathIsV1) {
    const std::string url = EndpointUrlProviderImpl().getEndpointUrl();
    const std::string scheme = "https://";
    ASSERT_TRUE(url.starts_with(scheme)) << url;
    const std::string rest = url.substr(scheme.size());
    const size_t slash = rest.find('/');
    ASSERT_NE(slash, std::string::npos) << url;
    EXPECT_GT(slash, 0u) << "no host in " << url;
    EXPECT_EQ(rest.substr(slash), "/v1") << url;
    EXPECT_EQ(rest.find_first_of("?#"), std::string::npos) << url;
}

TEST(EndpointUrlProviderTest, AGivenBaseUrlIsAnsweredUnchanged) {
    EXPECT_EQ(EndpointUrlProviderImpl("https://127.0.0.1:8443/v1").getEndpointUrl(),
              "https://127.0.0.1:8443/v1");
}

}  // namespace
