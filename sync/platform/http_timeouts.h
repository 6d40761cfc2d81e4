#pragma once

#include <chrono>

namespace com::kurno::sync::platform {

// Bounds on every request, so that a server that stalls cannot hold the host's thread forever.
struct HttpTimeouts {
    std::chrono::milliseconds connect{15000};
    // A transfer that moves fewer than lowSpeedLimitBytesPerSecond bytes per second for
    // lowSpeedTime is abandoned. A server that answers slowly but steadily is not cut off.
    long lowSpeedLimitBytesPerSecond = 1;
    std::chrono::seconds lowSpeedTime{30};
};

}  // namespace com::kurno::sync::platform
