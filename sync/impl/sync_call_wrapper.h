#pragma once

#include <exception>
#include <utility>

namespace com::kurno::sync::impl {

// Writes a failed holder operation's stack trace to standard error and logs, at ERROR level,
// "Sync call failed with exception", a line end and that trace. Never throws.
void reportSyncCallFailure(const std::exception_ptr& failure) noexcept;

// Runs a holder operation's body; a failure is reported and passed on.
template <class Body>
decltype(auto) wrappedSyncCall(Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        reportSyncCallFailure(std::current_exception());
        throw;
    }
}

// Runs a holder operation's body; a failure is reported and stops here, answered by the
// operation's failure value.
template <class R, class Body>
R guardedSyncCall(Body&& body, R failureValue) noexcept {
    try {
        return wrappedSyncCall(std::forward<Body>(body));
    } catch (...) {
        return failureValue;
    }
}

template <class Body>
void guardedSyncCall(Body&& body) noexcept {
    try {
        wrappedSyncCall(std::forward<Body>(body));
    } catch (...) {
        // Reported by the wrapper; an operation without result just ends.
    }
}

}  // namespace com::kurno::sync::impl
