/*
 * Gives each thread its own Time on first use. getCurrentUtcTimeMillis answers the installed
 * source unchanged; with no source it warns and answers std::time's seconds times 1000.
 */
#include "sync/platform/time.h"

#include <ctime>

#include "sync/client/log.h"

namespace com::kurno::sync::platform {

const std::shared_ptr<Time>& Time::instance() {
    // Being thread_local, a source installed on one thread is never seen by another thread.
    thread_local const std::shared_ptr<Time> threadTime = std::make_shared<Time>();
    return threadTime;
}

int64_t Time::getCurrentUtcTimeMillis() const {
    if (source_) return source_();
    client::logWarning("Low precision time source is used!");
    return static_cast<int64_t>(std::time(nullptr)) * 1000;
}

void Time::setTimeSource(TimeSource source) {
    source_ = std::move(source);
}

}  // namespace com::kurno::sync::platform
