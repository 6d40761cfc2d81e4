/*
 * Answers the sync server's built-in address from a freshly made default provider, whatever
 * provider the receiver holds.
 */
#include "sync/capi/platform/endpoint_bindings.h"

#include "sync/platform/endpoint_url_provider.h"

namespace com::kurno::sync::capi {

std::string builtInBaseUrl() {
    return data::api::EndpointUrlProviderImpl().getEndpointUrl();
}

std::string builtInEndpointUrl(const ObjectRef& self) {
    // Only the receiver's class is checked; its own address is never read.
    as<data::api::EndpointUrlProviderImpl>(self);
    return builtInBaseUrl();
}

}  // namespace com::kurno::sync::capi
