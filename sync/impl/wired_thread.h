#pragma once

namespace com::kurno::sync::impl {

// Marks the calling thread as one a holder wires on. When such a thread ends, its registrations
// (remote-tabs listener, engine registry, host clock, logger) are dropped before the library's
// other per-thread objects go, and nothing of that calls the host: by then the host may have
// torn down what its functions use.
void tearDownWhenThreadEnds();

}  // namespace com::kurno::sync::impl
