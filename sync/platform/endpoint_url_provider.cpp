/*
 * The default constructor delegates to the platform's configured base URL; the other stores the
 * one it is given.
 */
#include "sync/platform/endpoint_url_provider.h"

#include "sync/platform/server_address.h"

namespace com::kurno::sync::data::api {

EndpointUrlProviderImpl::EndpointUrlProviderImpl() : EndpointUrlProviderImpl(platform::configuredBaseUrl()) {}

EndpointUrlProviderImpl::EndpointUrlProviderImpl(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

}  // namespace com::kurno::sync::data::api
