#pragma once

#include <cstdint>

#include "sync/capi/frame/entry_frame.h"

namespace com::kurno::sync::capi {

// The per-thread clock as the table offers it. A handle keeps its clock alive: one made on a
// thread that has ended still reads and sets that thread's clock, never another thread's.
ObjectRef threadClock();
int64_t clockMillis(const ObjectRef& self);
// The source is a function answering a Long box of UTC milliseconds; the absent value removes it.
void setClockSource(const ObjectRef& self, const ObjectRef& source);

}  // namespace com::kurno::sync::capi
