#include "sync/impl/sync_call_wrapper.h"

#include <cstdio>
#include <new>
#include <string>

#include "sync/client/log.h"
#include "sync/data/model/exception.h"

namespace com::kurno::sync::impl {
namespace {

std::string stackTraceOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return util::exceptionStackTrace(error);
    } catch (...) {
        return "unknown failure\n";
    }
}

}  // namespace

void reportSyncCallFailure(const std::exception_ptr& failure) noexcept {
    try {
        const std::string trace = stackTraceOf(failure);
        std::fwrite(trace.data(), 1, trace.size(), stderr);
        client::logError("Sync call failed with exception\n" + trace);
    } catch (...) {
        // Out of memory, or a logger that failed: the failure value still reaches the host.
    }
}

}  // namespace com::kurno::sync::impl
