#include "sync/client/log.h"

#include "sync/client/client_logger.h"

#include <cstdio>

namespace com::kurno::sync::client {

namespace {

thread_local std::shared_ptr<ClientLogger> threadLogger_;

void printLine(LogLevel level, const std::string& message) {
    std::string line = "[VevuZOV]\nLevel: ";
    line += util::enumName(level);
    line += "\n Message: [";
    line += message;
    line += "].\n";
    // One write per line, so that lines of concurrent threads do not interleave.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

std::shared_ptr<ClientLogger> logger() {
    return threadLogger_;
}

void setLogger(std::shared_ptr<ClientLogger> threadLogger) {
    threadLogger_ = std::move(threadLogger);
}

void log(LogLevel level, const std::string& message) {
    if (!threadLogger_ || threadLogger_->shouldPrintLogs()) {
        printLine(level, message);
    }
    // Read again: the logger is free to be replaced while printing.
    if (const auto current = threadLogger_) {
        current->onLogEvent(level, message);
    }
}

void logInfo(const std::string& message) {
    log(LogLevel::INFO, message);
}
void logWarning(const std::string& message) {
    log(LogLevel::WARNING, message);
}
void logError(const std::string& message) {
    log(LogLevel::ERROR, message);
}

}  // namespace com::kurno::sync::client
