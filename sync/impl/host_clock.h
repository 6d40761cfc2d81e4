#pragma once

#include <memory>

#include "sync/impl/holder_liveness.h"
#include "sync/impl/host_handles.h"
#include "sync/platform/time.h"

namespace com::kurno::sync::impl {

// The host's clock as a time source for the wiring thread's Time. Once its holder is gone the
// source no longer calls the host and answers the clock's own low-precision fallback instead.
// The function must be set: the wiring checks it before installing the source.
platform::Time::TimeSource hostTimeSource(std::shared_ptr<HostHandles> handles, void* function,
                                          void* userData, HolderLiveness liveness);

}  // namespace com::kurno::sync::impl
