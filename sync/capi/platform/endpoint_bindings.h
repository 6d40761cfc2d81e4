#pragma once

#include <string>

#include "sync/capi/frame/entry_frame.h"

namespace com::kurno::sync::capi {

// The sync server's address as the table offers it: the base URL this library was built with.
std::string builtInBaseUrl();
// The built-in provider's own member answers the built-in address, not one given in C++.
std::string builtInEndpointUrl(const ObjectRef& self);

}  // namespace com::kurno::sync::capi
