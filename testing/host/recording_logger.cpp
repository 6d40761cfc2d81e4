/*
 * Keeps each log event in arrival order after running the optional whileLogging hook, and answers
 * queries over the kept messages.
 */
#include "testing/host/recording_logger.h"

namespace kurno::testing {

void RecordingLogger::onLogEvent(com::kurno::sync::client::LogLevel level, const std::string& message) {
    // The hook runs before the event is stored, so during the hook the events do not yet include
    // this message.
    if (whileLogging) whileLogging(message);
    events_.push_back({level, message});
}

std::vector<std::string> RecordingLogger::messages() const {
    std::vector<std::string> all;
    all.reserve(events_.size());
    for (const auto& event : events_) {
        all.push_back(event.message);
    }
    return all;
}

bool RecordingLogger::anyMessageContains(std::string_view secret) const {
    // An empty view is found at position 0 in any string, so it is refused up front rather than
    // matching everything.
    if (secret.empty()) {
        return false;
    }
    for (const auto& event : events_) {
        if (event.message.find(secret) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace kurno::testing
