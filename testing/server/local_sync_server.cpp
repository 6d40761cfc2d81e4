#include "testing/server/local_sync_server.h"

namespace kurno::testing::server {

LocalSyncServer::LocalSyncServer(size_t pageSize) {
    SyncServerOptions options;
    options.certificateFile = certificate_.certificateFile();
    options.privateKeyFile = certificate_.privateKeyFile();
    options.pageSize = pageSize;
    server_ = std::make_unique<SyncServer>(options);
    server_->state().addProfile(kProfileId, kToken);
}

com::kurno::sync::platform::HttpTimeouts LocalSyncServer::shortTimeouts() {
    com::kurno::sync::platform::HttpTimeouts timeouts;
    timeouts.connect = std::chrono::milliseconds(5000);
    timeouts.lowSpeedLimitBytesPerSecond = 1;
    timeouts.lowSpeedTime = std::chrono::seconds(20);
    return timeouts;
}

com::kurno::sync::platform::HttpTimeouts LocalSyncServer::stallTimeouts() {
    com::kurno::sync::platform::HttpTimeouts timeouts = shortTimeouts();
    // libcurl averages the speed over the last few seconds, so the bytes of the request itself
    // would hold a limit of 1 byte a second off for seconds more. Every exchange of the tests is
    // a few kilobytes on loopback: below this limit for a whole second means the server is silent.
    timeouts.lowSpeedLimitBytesPerSecond = 1L << 20;
    timeouts.lowSpeedTime = std::chrono::seconds(1);
    return timeouts;
}

std::shared_ptr<com::kurno::sync::platform::PlatformHttpClient> LocalSyncServer::client(
    com::kurno::sync::platform::HttpTimeouts timeouts) const {
    return std::make_shared<com::kurno::sync::platform::PlatformHttpClient>(
        certificate_.certificateFile().string(), timeouts);
}

}  // namespace kurno::testing::server
