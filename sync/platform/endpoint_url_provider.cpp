#include "sync/platform/endpoint_url_provider.h"

namespace com::kurno::sync::data::api {

const util::TypeInfo& EndpointUrlProvider::staticType() {
    static const util::TypeInfo type{"com.kurno.sync.data.api.EndpointUrlProvider", {&Object::staticType()}};
    return type;
}

const util::TypeInfo& EndpointUrlProviderImpl::staticType() {
    static const util::TypeInfo type{"com.kurno.sync.data.api.EndpointUrlProviderImpl",
                                     {&EndpointUrlProvider::staticType()}};
    return type;
}

EndpointUrlProviderImpl::EndpointUrlProviderImpl() : EndpointUrlProviderImpl(KURNO_SYNC_BASE_URL) {}

EndpointUrlProviderImpl::EndpointUrlProviderImpl(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

}  // namespace com::kurno::sync::data::api
