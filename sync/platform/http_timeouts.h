#pragma once

#include <chrono>
#include <cstddef>

namespace com::kurno::sync::platform {

// Bounds on every request, so that a server that stalls or drips cannot hold the host's thread
// forever.
struct HttpTimeouts {
    std::chrono::milliseconds connect{15000};
    // A transfer that moves fewer than lowSpeedLimitBytesPerSecond bytes per second for
    // lowSpeedTime is abandoned. A server that answers slowly but steadily is not cut off.
    long lowSpeedLimitBytesPerSecond = 1;
    std::chrono::seconds lowSpeedTime{30};
    // The whole request, from connecting to the last byte of the reply: what ends a server that
    // keeps sending a byte now and then. A push window of 10,000 items is some megabytes up and
    // may take the server a minute to answer; five minutes leaves room for that on a slow line.
    std::chrono::milliseconds total{300000};
};

// The largest reply body a request accepts; a larger one fails the request as it arrives,
// before it can exhaust memory. A pull page holds at most 1,000 items (the reference server's
// page size), a few kilobytes each, so a page is some megabytes: 64 MiB leaves room for items
// of 64 KiB on average while keeping a hostile reply far from the memory a host can spare.
inline constexpr size_t kDefaultMaxReplyBytes = size_t{64} << 20;

}  // namespace com::kurno::sync::platform
