#pragma once

#include <memory>
#include <string>

#include "sync/client/profile_info_provider.h"
#include "sync/data/http/http_response.h"
#include "sync/data/model/object.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/platform_http_client.h"

namespace com::kurno::sync::data::api {

// The HTTP client with the profile's identity and the server's address: every request of a
// synchronizer run reaches the profile and the endpoint through it.
class ProfileApiClient : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.data.api.ProfileApiClient", util::Object)

    ProfileApiClient(std::shared_ptr<platform::PlatformHttpClient> httpClient,
                     std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider,
                     std::shared_ptr<EndpointUrlProvider> endpointUrlProvider);

    const std::shared_ptr<platform::PlatformHttpClient>& httpClient() const { return httpClient_; }
    const std::shared_ptr<client::ProfileInfoProvider>& profileInfoProvider() const {
        return profileInfoProvider_;
    }
    const std::shared_ptr<EndpointUrlProvider>& endpointUrlProvider() const { return endpointUrlProvider_; }

    // Asks whether pubkey is the profile's current encryption key; the caller reads the reply.
    util::http::HttpResponse checkEncryption(const std::string& pubkey) const;

private:
    std::shared_ptr<platform::PlatformHttpClient> httpClient_;
    std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider_;
    std::shared_ptr<EndpointUrlProvider> endpointUrlProvider_;
};

}  // namespace com::kurno::sync::data::api
