#include "sync/capi/frame/entry_frame.h"

#include <mutex>
#include <new>

#include "sync/client/log.h"

namespace com::kurno::sync::capi {

namespace {

// Trivial, so that finding it costs one thread-local read on every entry.
struct ThreadState {
    bool ready = false;
    int depth = 0;
};

thread_local ThreadState threadState;

void setUpProcess() {
    // Process-wide objects are built on first use by their owners; nothing else must precede
    // the first entry yet. The call stays here so that the order of set-up is one place.
}

void setUpThread() noexcept {
    static std::once_flag processReady;
    try {
        std::call_once(processReady, setUpProcess);
    } catch (...) {
        // Set-up builds nothing that can fail today; a later failure shows at first use.
    }
    threadState.ready = true;
}

}  // namespace

EntryScope::EntryScope() noexcept {
    if (!threadState.ready) {
        setUpThread();
    }
    ++threadState.depth;
}

EntryScope::~EntryScope() {
    --threadState.depth;
}

HostCallScope::HostCallScope() noexcept {
    --threadState.depth;
}

HostCallScope::~HostCallScope() {
    ++threadState.depth;
}

int entryDepth() noexcept {
    return threadState.depth;
}

void logEntryFailure(std::string_view member, std::string_view reason) noexcept {
    try {
        std::string line(member);
        line += " failed: ";
        line += reason;
        client::logError(line);
    } catch (...) {
        // Out of memory while reporting: the failure value still reaches the host.
    }
}

void logEntryFailure(std::string_view member, const std::exception_ptr& failure) noexcept {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        logEntryFailure(member, "out of memory");
    } catch (const std::exception& error) {
        // Library failures name what failed and never quote payloads, passwords or keys.
        logEntryFailure(member, error.what());
    } catch (...) {
        logEntryFailure(member, "unknown failure");
    }
}

std::string inText(const char* text, std::string_view name) {
    if (text == nullptr) {
        throw PreconditionFailure("NULL text for " + std::string(name));
    }
    return decodeHostText(text);
}

std::optional<std::string> inOptionalText(const char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    return decodeHostText(text);
}

ObjectRef inRef(void* ref, std::string_view name) {
    if (ref == nullptr) {
        throw PreconditionFailure("NULL handle for " + std::string(name));
    }
    return objectOf(ref);
}

ObjectRef inOptionalRef(void* ref) {
    return ref == nullptr ? nullptr : objectOf(ref);
}

}  // namespace com::kurno::sync::capi
