/*
 * Routes the table's HTTP client entries either to one PlatformHttpClient made on first call and
 * shared by the process, or to the client the receiver holds. Each member entry casts its receiver
 * and forwards the call unchanged.
 */
#include "sync/capi/platform/platform_bindings.h"

#include <memory>

namespace com::kurno::sync::capi {

ObjectRef platformHttpClientInstance() {
    // A function-local static, so the client is built once, even under concurrent first calls, and
    // every handle made from it shares ownership.
    static const std::shared_ptr<const platform::PlatformHttpClient> instance =
        std::make_shared<const platform::PlatformHttpClient>();
    return instance;
}

std::string httpClientOsName(const ObjectRef& self) {
    return as<platform::PlatformHttpClient>(self)->platformName();
}

util::http::HttpResponse httpClientGet(const ObjectRef& self, const std::string& url) {
    return as<platform::PlatformHttpClient>(self)->get(url);
}

util::http::HttpResponse httpClientPost(const ObjectRef& self, const std::string& url,
                                        const std::string& body) {
    return as<platform::PlatformHttpClient>(self)->post(url, body);
}

}  // namespace com::kurno::sync::capi
