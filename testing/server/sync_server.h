#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "testing/server/fault_script.h"
#include "testing/server/request_journal.h"
#include "testing/server/server_state.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace kurno::testing::server {

struct SyncServerOptions {
    std::filesystem::path certificateFile;  // PEM
    std::filesystem::path privateKeyFile;   // PEM
    int port = 0;                           // 0: any free port
    std::filesystem::path dataDirectory;    // empty: the state lives in memory only
    size_t pageSize = 1000;
};

// The reference sync server over HTTPS on 127.0.0.1, serving the six protocol paths below "/v1".
// It starts listening in the constructor and stops in stop() or the destructor.
class SyncServer {
public:
    explicit SyncServer(const SyncServerOptions& options);
    ~SyncServer();
    SyncServer(const SyncServer&) = delete;
    SyncServer& operator=(const SyncServer&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:<port>/v1": loopback only; the test certificate names this address.
    std::string baseUrl() const;

    ServerState& state() { return state_; }
    FaultScript& faults() { return faults_; }
    RequestJournal& journal() { return journal_; }

    // Blocks until the listener and every request in flight have finished; scripted delays end at once.
    void stop();
    // Blocks until stop() is called from elsewhere (the standalone program).
    void wait();

private:
    void serve(const std::string& path, const httplib::Request& request, httplib::Response& response);
    ServerReply process(const std::string& path, const httplib::Request& request);
    void applyFault(const Fault& fault, const std::string& path, const httplib::Request& request,
                    httplib::Response& response);
    void sleepUnlessStopped(std::chrono::milliseconds delay);
    void persist();

    SyncServerOptions options_;
    ServerState state_;
    FaultScript faults_;
    RequestJournal journal_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread listener_;
    int port_ = 0;
    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::mutex persistMutex_;
};

}  // namespace kurno::testing::server
