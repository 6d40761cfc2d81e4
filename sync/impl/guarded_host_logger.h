#pragma once

#include <memory>
#include <string>

#include "sync/client/client_logger.h"
#include "sync/impl/client_logger_impl.h"
#include "sync/impl/holder_liveness.h"

namespace com::kurno::sync::impl {

// The host's logger as a holder installs it on its wiring thread: lines reach the host while the
// holder exists and go to standard output once it is gone, so a host that frees its logger's user
// data with the holder is never called with it.
class GuardedHostLogger final : public client::ClientLogger {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.impl.GuardedHostLogger", client::ClientLogger)

    GuardedHostLogger(std::shared_ptr<ClientLoggerImpl> hostLogger, HolderLiveness liveness);

    bool shouldPrintLogs() const override;
    void onLogEvent(client::LogLevel level, const std::string& message) override;

private:
    std::shared_ptr<ClientLoggerImpl> hostLogger_;
    HolderLiveness liveness_;
};

}  // namespace com::kurno::sync::impl
