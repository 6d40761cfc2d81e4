#pragma once

#include <memory>

#include "sync/client/log.h"
#include "testing/host/recording_logger.h"

namespace kurno::testing {

// Installs a RecordingLogger as the calling thread's logger for one scope, then puts the
// previous logger back, so that tests checking log lines do not leak a logger into others.
class ScopedLogger {
public:
    explicit ScopedLogger(bool shouldPrintLogs = false)
        : previous_(com::kurno::sync::client::logger()),
          recorder_(std::make_shared<RecordingLogger>(shouldPrintLogs)) {
        com::kurno::sync::client::setLogger(recorder_);
    }
    ~ScopedLogger() { com::kurno::sync::client::setLogger(previous_); }
    ScopedLogger(const ScopedLogger&) = delete;
    ScopedLogger& operator=(const ScopedLogger&) = delete;

    RecordingLogger& recorder() { return *recorder_; }

private:
    std::shared_ptr<com::kurno::sync::client::ClientLogger> previous_;
    std::shared_ptr<RecordingLogger> recorder_;
};

}  // namespace kurno::testing
