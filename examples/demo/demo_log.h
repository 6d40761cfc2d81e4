#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "sync/client/client_logger.h"

namespace kurno::demo {

// The demonstration's log file: every line the sync library logs for either device, marked
// with the device's name, so that standard output stays a short readable report.
class DemoLogFile {
public:
    explicit DemoLogFile(const std::filesystem::path& file);
    void write(const std::string& device, com::kurno::sync::client::LogLevel level,
               const std::string& message);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::mutex mutex_;
    std::ofstream out_;
};

// One device's logger over the shared log file; it never asks the library to print.
class DeviceLogger final : public com::kurno::sync::client::ClientLogger {
public:
    DeviceLogger(std::shared_ptr<DemoLogFile> file, std::string device)
        : file_(std::move(file)), device_(std::move(device)) {}

    bool shouldPrintLogs() const override { return false; }
    void onLogEvent(com::kurno::sync::client::LogLevel level, const std::string& message) override {
        file_->write(device_, level, message);
    }

private:
    std::shared_ptr<DemoLogFile> file_;
    std::string device_;
};

}  // namespace kurno::demo
