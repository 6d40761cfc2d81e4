#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sync/platform/http_timeouts.h"
#include "sync/platform/platform_http_client.h"
#include "testing/tls/test_certificate.h"

namespace httplib {
class DataSink;
class SSLServer;
}  // namespace httplib

namespace kurno::testing::hostile {

// An HTTPS server on an ephemeral port of 127.0.0.1 that answers every POST with the one
// misbehaviour it was last told, for the tests of the client's bounds. It counts the reply bytes
// that it managed to hand to the connection, so that a test can see where the client gave up.
class HostileHttpsServer {
public:
    HostileHttpsServer();
    ~HostileHttpsServer();
    HostileHttpsServer(const HostileHttpsServer&) = delete;
    HostileHttpsServer& operator=(const HostileHttpsServer&) = delete;

    // Sends the bytes one at a time, each after `interval`: never stalled, never done soon.
    void drip(std::string bytes, std::chrono::milliseconds interval);
    // Sends `size` filler bytes in 64 KiB pieces, with Content-Length or chunked.
    void flood(size_t size, bool announceLength);
    // Sends the body whole.
    void reply(std::string body);

    std::string url() const;
    size_t bytesSent() const { return bytesSent_.load(); }
    // A client that trusts exactly this server's certificate.
    std::shared_ptr<com::kurno::sync::platform::PlatformHttpClient> client(
        com::kurno::sync::platform::HttpTimeouts timeouts,
        size_t maxReplyBytes = com::kurno::sync::platform::kDefaultMaxReplyBytes) const;

private:
    enum class Mode { Drip, Flood, Reply };
    struct Script {
        Mode mode = Mode::Reply;
        std::string bytes;
        std::chrono::milliseconds interval{0};
        size_t size = 0;
        bool announceLength = false;
    };

    bool send(httplib::DataSink& sink, const char* data, size_t length);
    bool waitUnlessStopped(std::chrono::milliseconds delay);

    tls::TestCertificate certificate_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread listener_;
    int port_ = 0;

    std::mutex mutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    Script script_;
    std::atomic<size_t> bytesSent_{0};
};

}  // namespace kurno::testing::hostile
