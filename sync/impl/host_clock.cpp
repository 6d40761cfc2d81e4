/*
 * Makes the host's clock a time source: the returned closure keeps the handles, the clock function
 * and the liveness, and each call checks liveness first, asking the host through the handles only
 * while the holder lives.
 */
#include "sync/impl/host_clock.h"

#include <cstdint>
#include <ctime>
#include <utility>

#include "sync/client/log.h"

namespace com::kurno::sync::impl {
namespace {

using CurrentTimeMillis = int64_t (*)(void* userData);

// What Time answers without a source, warning included.
int64_t lowPrecisionMillis() {
    client::logWarning("Low precision time source is used!");
    // Whole seconds are scaled to milliseconds, so 5 seconds reads as 5000 and anything below a
    // second is lost.
    return static_cast<int64_t>(std::time(nullptr)) * 1000;
}

}  // namespace

platform::Time::TimeSource hostTimeSource(std::shared_ptr<HostHandles> handles, void* function,
                                          void* userData, HolderLiveness liveness) {
    HostFunction<CurrentTimeMillis> clock("getCurrentUtcTimeMillisCImpl", function, userData);
    return [handles = std::move(handles), clock = std::move(clock), liveness = std::move(liveness)] {
        if (!liveness.alive()) return lowPrecisionMillis();
        return clock.call(*handles);
    };
}

}  // namespace com::kurno::sync::impl
