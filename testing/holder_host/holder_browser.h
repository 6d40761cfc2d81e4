#pragma once

// A desktop browser that drives the library's holder through the exported C table only, as a C
// host does: its host functions serve the simulated device's data, directory and profile. At
// random calls of the engine to its host it calls the holder again from inside that call, and
// lets go of the holder's last handle from another thread; it then makes a holder again over
// the same directory (on a thread of its own, as a browser window would) before its next
// operation.

#include "testing/simulation/holder_syncer.h"

namespace kurno::testing::holder_host {

simulation::HolderSyncOutcome syncThroughHolder(
    simulation::SimulatedDevice& device, simulation::HostCallObserver& observer,
    const std::vector<com::kurno::sync::data::synchronization::SyncScope>& scopes, uint64_t seed);

}  // namespace kurno::testing::holder_host
