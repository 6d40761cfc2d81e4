/*
 * Forwards a host logger's log events to its host-backed implementation, passing the level as its
 * enum value.
 */
#include "sync/capi/client/client_interface_bindings.h"

namespace com::kurno::sync::capi {

void logEventThrough(const ObjectRef& self, const ObjectRef& level, const std::string& message) {
    const auto logger = as<client::ClientLogger>(self);
    hostBacked(logger).onLogEvent(enumArg<client::LogLevel>(level), message);
}

}  // namespace com::kurno::sync::capi
