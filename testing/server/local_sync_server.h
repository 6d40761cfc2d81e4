#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "sync/platform/http_timeouts.h"
#include "sync/platform/platform_http_client.h"
#include "testing/server/sync_server.h"
#include "testing/tls/test_certificate.h"

namespace kurno::testing::server {

// The reference server on an ephemeral port of 127.0.0.1 with a certificate made for it, and
// HTTP clients that trust exactly that certificate.
class LocalSyncServer {
public:
    static constexpr int64_t kProfileId = 4242;
    static constexpr const char* kToken = "token-Secret-7f3a";
    static constexpr const char* kDeviceId = "device-A";

    explicit LocalSyncServer(size_t pageSize = 1000);

    SyncServer& server() { return *server_; }
    ServerState& state() { return server_->state(); }
    FaultScript& faults() { return server_->faults(); }
    RequestJournal& journal() { return server_->journal(); }
    std::string baseUrl() const { return server_->baseUrl(); }
    const tls::TestCertificate& certificate() const { return certificate_; }

    // Generous enough for a loaded sanitizer build, short enough that a hung test ends.
    static com::kurno::sync::platform::HttpTimeouts shortTimeouts();
    // Gives up after one second without data: for the tests of a stalled server.
    static com::kurno::sync::platform::HttpTimeouts stallTimeouts();
    std::shared_ptr<com::kurno::sync::platform::PlatformHttpClient> client(
        com::kurno::sync::platform::HttpTimeouts timeouts = shortTimeouts()) const;

private:
    tls::TestCertificate certificate_;
    std::unique_ptr<SyncServer> server_;
};

}  // namespace kurno::testing::server
