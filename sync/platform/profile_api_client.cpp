/*
 * Keeps the HTTP client, profile provider and endpoint provider together, and answers the
 * encryption check by handing them to a short-lived SyncProtocolClient.
 */
#include "sync/platform/profile_api_client.h"

#include "sync/platform/sync_protocol_client.h"

namespace com::kurno::sync::data::api {

ProfileApiClient::ProfileApiClient(std::shared_ptr<platform::PlatformHttpClient> httpClient,
                                   std::shared_ptr<client::ProfileInfoProvider> profileInfoProvider,
                                   std::shared_ptr<EndpointUrlProvider> endpointUrlProvider)
    : httpClient_(std::move(httpClient)),
      profileInfoProvider_(std::move(profileInfoProvider)),
      endpointUrlProvider_(std::move(endpointUrlProvider)) {}

// Returns the raw transport result, with no decoding and no refusal mapping.
util::http::HttpResponse ProfileApiClient::checkEncryption(const std::string& pubkey) const {
    return platform::SyncProtocolClient(*this).sendCheckEncryption(pubkey);
}

}  // namespace com::kurno::sync::data::api
