#include "sync/platform/endpoint_url_provider.h"

namespace com::kurno::sync::data::api {

EndpointUrlProviderImpl::EndpointUrlProviderImpl() : EndpointUrlProviderImpl(KURNO_SYNC_BASE_URL) {}

EndpointUrlProviderImpl::EndpointUrlProviderImpl(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

}  // namespace com::kurno::sync::data::api
