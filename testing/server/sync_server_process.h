#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kurno::testing::server {

struct SyncServerProcessOptions {
    std::filesystem::path program{};                          // the kurno_sync_server executable
    std::filesystem::path directory{};                        // its certificate and key are made here
    std::vector<std::pair<int64_t, std::string>> profiles{};  // id and token of each known profile
    size_t pageSize = 1000;
    // How long the server may take to make its certificate and listen.
    std::chrono::milliseconds startTimeout{30000};
};

// The reference sync server run as a separate process on loopback HTTPS, so that a client's
// own memory and time can be measured without the server's. It is started in the constructor,
// which returns once the server listens, and stopped (SIGTERM, then waited for) in stop() or
// the destructor. Its standard error stays the caller's.
class SyncServerProcess {
public:
    explicit SyncServerProcess(const SyncServerProcessOptions& options);
    ~SyncServerProcess();
    SyncServerProcess(const SyncServerProcess&) = delete;
    SyncServerProcess& operator=(const SyncServerProcess&) = delete;

    // "https://127.0.0.1:<port>/v1"
    const std::string& baseUrl() const { return baseUrl_; }
    // The server's self-signed certificate: the CA bundle that a client must trust.
    const std::filesystem::path& certificateFile() const { return certificateFile_; }
    pid_t pid() const { return pid_; }

    // Stops the server and waits for it; harmless when it has stopped. Answers its exit status
    // (0 for a clean stop).
    int stop();

private:
    std::string readListeningLine(int fd, std::chrono::milliseconds timeout);

    std::filesystem::path certificateFile_;
    std::string baseUrl_;
    pid_t pid_ = -1;
    int exitStatus_ = 0;
};

}  // namespace kurno::testing::server
