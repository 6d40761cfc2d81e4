/*
 * Forwards log lines to the host's logger only while the holder lives.
 */
#include "sync/impl/guarded_host_logger.h"

#include <utility>

namespace com::kurno::sync::impl {

GuardedHostLogger::GuardedHostLogger(std::shared_ptr<ClientLoggerImpl> hostLogger, HolderLiveness liveness)
    : hostLogger_(std::move(hostLogger)), liveness_(std::move(liveness)) {}

bool GuardedHostLogger::shouldPrintLogs() const {
    // Reports true once the holder has ended, the opposite of the gate in onLogEvent.
    return !liveness_.alive();
}

void GuardedHostLogger::onLogEvent(client::LogLevel level, const std::string& message) {
    // Checked on each line, so a holder ending on another thread stops forwarding from the next
    // line on.
    if (liveness_.alive()) hostLogger_->onLogEvent(level, message);
}

}  // namespace com::kurno::sync::impl
