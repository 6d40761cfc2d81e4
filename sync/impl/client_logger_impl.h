#pragma once

#include <memory>
#include <string>

#include "sync/client/client_logger.h"
#include "sync/impl/host_handles.h"

namespace com::kurno::sync::impl {

// Hands every log line to the host's C function; nothing goes to standard output meanwhile.
class ClientLoggerImpl final : public client::ClientLogger {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.impl.ClientLoggerImpl", client::ClientLogger)

    // The level arrives as a handle of its name's text, the message as UTF-8 valid for the call.
    using LogEvent = void (*)(void* userData, void* level, const char* message);

    ClientLoggerImpl(std::shared_ptr<HostHandles> handles, void* onLogEventCImpl, void* onLogEventCImplUd);

    bool shouldPrintLogs() const override { return false; }
    void onLogEvent(client::LogLevel level, const std::string& message) override;

private:
    std::shared_ptr<HostHandles> handles_;
    HostFunction<LogEvent> onLogEventCImpl_;
};

}  // namespace com::kurno::sync::impl
