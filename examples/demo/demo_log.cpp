/*
 * Writes each library log line to one shared file as device name, level and message, under a mutex
 * so lines from devices on different threads do not interleave.
 */
#include "examples/demo/demo_log.h"

#include <stdexcept>

namespace kurno::demo {

namespace {

const char* levelName(com::kurno::sync::client::LogLevel level) {
    using com::kurno::sync::client::LogLevel;
    switch (level) {
        case LogLevel::INFO:
            return "INFO";
        case LogLevel::WARNING:
            return "WARNING";
        case LogLevel::ERROR:
            return "ERROR";
    }
    // Reached only for a level value outside the three named constants.
    return "?";
}

}  // namespace

// The file is opened for appending, so lines already in it are kept.
DemoLogFile::DemoLogFile(const std::filesystem::path& file) : path_(file), out_(file, std::ios::app) {
    if (!out_) throw std::runtime_error("cannot write the log file " + file.string());
}

void DemoLogFile::write(const std::string& device, com::kurno::sync::client::LogLevel level,
                        const std::string& message) {
    std::lock_guard lock(mutex_);
    out_ << device << " " << levelName(level) << " " << message << "\n";
    // Flushed after every line, so the file is complete up to the last message even if the program
    // stops early.
    out_.flush();
}

}  // namespace kurno::demo
