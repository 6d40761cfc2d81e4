#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sync/client/client_logger.h"

namespace kurno::testing {

// A host logger that keeps every event it receives, for tests that check what the library
// logged and that no secret reached the host.
class RecordingLogger final : public com::kurno::sync::client::ClientLogger {
public:
    struct Event {
        com::kurno::sync::client::LogLevel level;
        std::string message;
        bool operator==(const Event&) const = default;
    };

    explicit RecordingLogger(bool shouldPrintLogs = false) : shouldPrintLogs_(shouldPrintLogs) {}

    // When set, runs at every event before it is kept, as the host's own work done while the
    // library logs.
    std::function<void(const std::string& message)> whileLogging;

    bool shouldPrintLogs() const override { return shouldPrintLogs_; }
    void setShouldPrintLogs(bool shouldPrintLogs) { shouldPrintLogs_ = shouldPrintLogs; }
    void onLogEvent(com::kurno::sync::client::LogLevel level, const std::string& message) override;

    const std::vector<Event>& events() const { return events_; }
    std::vector<std::string> messages() const;
    // Whether an event of exactly this level and message was recorded.
    bool saw(com::kurno::sync::client::LogLevel level, std::string_view message) const {
        for (const auto& event : events_) {
            if (event.level == level && event.message == message) return true;
        }
        return false;
    }
    // Whether any recorded message contains the text anywhere (an empty secret never matches).
    bool anyMessageContains(std::string_view secret) const;
    void clear() { events_.clear(); }

private:
    bool shouldPrintLogs_;
    std::vector<Event> events_;
};

}  // namespace kurno::testing
