/*
 * Binds the platform's per-thread clock to the table. A handle holds the Time object itself, and
 * reads answer its current UTC milliseconds. Setting a source wraps a host function object so that
 * each later read invokes it and unboxes the Long it answers.
 */
#include "sync/capi/platform/clock_bindings.h"

#include <memory>

#include "sync/capi/frame/box_object.h"
#include "sync/capi/frame/function_objects.h"
#include "sync/platform/time.h"

namespace com::kurno::sync::capi {
namespace {

using platform::Time;

// The clock behind a handle; setting its source changes it, so it is reached as non-const.
Time& clockOf(const ObjectRef& self) {
    return const_cast<Time&>(*as<Time>(self));
}

}  // namespace

ObjectRef threadClock() {
    return Time::instance();
}

int64_t clockMillis(const ObjectRef& self) {
    return as<Time>(self)->getCurrentUtcTimeMillis();
}

void setClockSource(const ObjectRef& self, const ObjectRef& source) {
    Time& clock = clockOf(self);
    if (!source) {
        clock.setTimeSource({});
        return;
    }
    const auto function = as<Function0Object>(source);
    clock.setTimeSource([function] {
        const ObjectRef millis = function->invoke();
        // This check runs on every read, not while the source is set, so an absent answer makes
        // that read fail.
        if (!millis) throw PreconditionFailure("the time source answered no time");
        return as<BoxObject<LongBox>>(millis)->value();
    });
}

}  // namespace com::kurno::sync::capi
