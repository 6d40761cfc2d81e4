#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "sync/data/model/object.h"

namespace com::kurno::sync::platform {

// The engine's only clock: UTC milliseconds since the epoch. Each thread has its own; the host
// interface installs the host's time source on the thread that wires the engine. Without a
// source the clock falls back to the system's whole seconds, and says so every time.
class Time : public util::Object {
public:
    using TimeSource = std::function<int64_t()>;

    KURNO_OBJECT_TYPE("com.kurno.sync.platform.Time", util::Object)

    // The calling thread's clock, made on first use.
    static const std::shared_ptr<Time>& instance();

    int64_t getCurrentUtcTimeMillis() const;
    // An empty function clears the source.
    void setTimeSource(TimeSource source);

private:
    TimeSource source_;
};

}  // namespace com::kurno::sync::platform
