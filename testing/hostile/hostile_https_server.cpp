/*
 * Runs a loopback HTTPS server that answers every POST, on any path, according to the script last
 * set by drip, flood or reply. The constructor loads the test certificate, registers the handler,
 * binds an ephemeral port and starts listening on its own thread, returning only once the server
 * runs. Each request copies the script under mutex_, so re-scripting affects only later requests.
 * bytesSent_ counts bytes the connection accepted. The destructor raises stopping_, wakes any drip
 * that is waiting, stops the server and joins the listener.
 */
#include "testing/hostile/hostile_https_server.h"

#include <algorithm>
#include <csignal>
#include <stdexcept>

#include <httplib.h>

namespace kurno::testing::hostile {

namespace {
// 64 << 10 = 65536 bytes per flood write.
constexpr size_t kFloodPiece = size_t{64} << 10;
}  // namespace

HostileHttpsServer::HostileHttpsServer() {
    // A client that gives up mid-reply must not take the process down with it.
    std::signal(SIGPIPE, SIG_IGN);
    server_ = std::make_unique<httplib::SSLServer>(certificate_.certificateFile().c_str(),
                                                   certificate_.privateKeyFile().c_str());
    // Fails construction outright when the certificate or key cannot be loaded, instead of serving
    // without TLS.
    if (!server_->is_valid())
        throw std::runtime_error("the hostile server cannot use its certificate or key");
    server_->Post(".*", [this](const httplib::Request&, httplib::Response& response) {
        // The copy is made under the lock, so a reply in progress keeps its own script even if a
        // test replaces it.
        const Script script = [this] {
            const std::lock_guard lock(mutex_);
            return script_;
        }();
        switch (script.mode) {
            case Mode::Reply:
                // The whole body is counted at once, before httplib writes it.
                bytesSent_ += script.bytes.size();
                response.set_content(script.bytes, "application/json");
                return;
            case Mode::Drip:
                // Chunked and without a length; each provider call sends one byte at the given
                // offset, and httplib calls again with the offset advanced, so 10 bytes at 100 ms
                // take about a second.
                response.set_chunked_content_provider("application/json",
                                                      [this, script](size_t offset, httplib::DataSink& sink) {
                                                          // Past the last byte, done() ends the chunked reply.
                                                          if (offset >= script.bytes.size()) {
                                                              sink.done();
                                                              return true;
                                                          }
                                                          // Returning false stops the reply, either because
                                                          // the server is stopping or because the client
                                                          // closed the connection.
                                                          return waitUnlessStopped(script.interval) &&
                                                                 send(sink, script.bytes.data() + offset, 1);
                                                      });
                return;
            case Mode::Flood: {
                // One filler buffer is shared by every write of this reply.
                const std::string piece(kFloodPiece, 'a');
                auto provide = [this, script, piece](size_t offset, httplib::DataSink& sink) {
                    if (offset >= script.size) {
                        sink.done();
                        return true;
                    }
                    // The last piece is clipped to what is left: 150000 bytes go out as 65536,
                    // 65536 and 18928.
                    return send(sink, piece.data(), std::min(kFloodPiece, script.size - offset));
                };
                // With announceLength the reply carries Content-Length equal to script.size;
                // otherwise it is chunked with no total given.
                if (script.announceLength) {
                    response.set_content_provider(script.size, "application/json",
                                                  [provide](size_t offset, size_t, httplib::DataSink& sink) {
                                                      return provide(offset, sink);
                                                  });
                } else {
                    response.set_chunked_content_provider("application/json", provide);
                }
                return;
            }
        }
    });
    // Binds loopback only; a port of zero or below means no port could be bound.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the hostile server cannot bind a port");
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits for the listener so that a test's first request cannot race the server start.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HostileHttpsServer::~HostileHttpsServer() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so a drip's wait predicate sees it without a race.
        stopping_ = true;
    }
    // Drips wake at once and return false, instead of sleeping out their interval while stop()
    // waits on them.
    stopSignal_.notify_all();
    server_->stop();
    listener_.join();
}

void HostileHttpsServer::drip(std::string bytes, std::chrono::milliseconds interval) {
    const std::lock_guard lock(mutex_);
    // Replaces the whole script, clearing any flood size or length flag.
    script_ = Script{Mode::Drip, std::move(bytes), interval, 0, false};
}

void HostileHttpsServer::flood(size_t size, bool announceLength) {
    const std::lock_guard lock(mutex_);
    script_ = Script{Mode::Flood, {}, {}, size, announceLength};
}

void HostileHttpsServer::reply(std::string body) {
    const std::lock_guard lock(mutex_);
    script_ = Script{Mode::Reply, std::move(body), {}, 0, false};
}

std::string HostileHttpsServer::url() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/v1/profile_sync_get";
}

std::shared_ptr<com::kurno::sync::platform::PlatformHttpClient> HostileHttpsServer::client(
    com::kurno::sync::platform::HttpTimeouts timeouts, size_t maxReplyBytes) const {
    // The client trusts only this server's certificate file and keeps the given timeouts and reply
    // limit.
    return std::make_shared<com::kurno::sync::platform::PlatformHttpClient>(
        certificate_.certificateFile().string(), timeouts, maxReplyBytes);
}

bool HostileHttpsServer::send(httplib::DataSink& sink, const char* data, size_t length) {
    if (!sink.write(data, length)) return false;
    // Only bytes the sink accepted are counted, so a refused write leaves the count at what the
    // client actually received.
    bytesSent_ += length;
    return true;
}

bool HostileHttpsServer::waitUnlessStopped(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    // The predicate makes the wait end early when stopping_ is set; the negation turns that into
    // false, so true means the whole delay passed.
    return !stopSignal_.wait_for(lock, delay, [this] { return stopping_; });
}

}  // namespace kurno::testing::hostile
