#pragma once

#include <string>

#include "sync/capi/frame/entry_frame.h"
#include "sync/platform/platform_http_client.h"

namespace com::kurno::sync::capi {

// The process-wide HTTP client that hosts reach through the table; the engine makes its own.
ObjectRef platformHttpClientInstance();

std::string httpClientOsName(const ObjectRef& self);
util::http::HttpResponse httpClientGet(const ObjectRef& self, const std::string& url);
util::http::HttpResponse httpClientPost(const ObjectRef& self, const std::string& url,
                                        const std::string& body);

}  // namespace com::kurno::sync::capi
