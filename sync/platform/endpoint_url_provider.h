#pragma once

#include <string>

#include "sync/data/model/object.h"

namespace com::kurno::sync::data::api {

// The base URL of the sync server, without a trailing slash: request paths are appended to it.
class EndpointUrlProvider : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.data.api.EndpointUrlProvider", util::Object)

    virtual std::string getEndpointUrl() = 0;
};

// Answers the base URL the library was built with, or one given to it (tests, other servers).
class EndpointUrlProviderImpl : public EndpointUrlProvider {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.data.api.EndpointUrlProviderImpl", EndpointUrlProvider)

    EndpointUrlProviderImpl();
    explicit EndpointUrlProviderImpl(std::string baseUrl);

    std::string getEndpointUrl() override { return baseUrl_; }

private:
    std::string baseUrl_;
};

}  // namespace com::kurno::sync::data::api
