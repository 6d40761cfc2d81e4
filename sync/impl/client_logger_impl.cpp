/*
 * Forwards each log line to the host's C function.
 */
#include "sync/impl/client_logger_impl.h"

#include <utility>

namespace com::kurno::sync::impl {

ClientLoggerImpl::ClientLoggerImpl(std::shared_ptr<HostHandles> handles, void* onLogEventCImpl,
                                   void* onLogEventCImplUd)
    : handles_(std::move(handles)), onLogEventCImpl_("onLogEventCImpl", onLogEventCImpl, onLogEventCImplUd) {}

void ClientLoggerImpl::onLogEvent(client::LogLevel level, const std::string& message) {
    // The level's name becomes a host text handle held for the call, since the C function takes
    // the level as a handle rather than a string.
    const CallHandle levelName(*handles_, handles_->handleOfText(std::string(util::enumName(level))));
    onLogEventCImpl_.call(*handles_, levelName.get(), message.c_str());
}

}  // namespace com::kurno::sync::impl
