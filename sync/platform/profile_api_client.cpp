#include "sync/platform/profile_api_client.h"

#include "sync/data/json/json_writer.h"

namespace com::kurno::sync::data::api {

ProfileApiClient::ProfileApiClient(std::shared_ptr<platform::PlatformHttpClient> httpClient,
                                   std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider,
                                   std::shared_ptr<EndpointUrlProvider> endpointUrlProvider)
    : httpClient_(std::move(httpClient)),
      profileInfoProvider_(std::move(profileInfoProvider)),
      endpointUrlProvider_(std::move(endpointUrlProvider)) {}

util::http::HttpResponse ProfileApiClient::checkEncryption(const std::string& pubkey) const {
    std::string body;
    util::JsonWriter writer(body);
    writer.beginObject();
    writer.key("os").value(httpClient_->platformName());
    writer.key("profile_id").value(profileInfoProvider_->getProfileId());
    writer.key("token").value(profileInfoProvider_->getProfileToken());
    writer.key("device_id").value(profileInfoProvider_->getDeviceId());
    writer.key("pubkey").value(pubkey);
    writer.endObject();
    return httpClient_->post(endpointUrlProvider_->getEndpointUrl() + "/profile_check_encryption", body);
}

}  // namespace com::kurno::sync::data::api
