#pragma once

// A device whose browser syncs through the desktop holder over the C interface instead of driving
// its engine: the holder opens the device's directory and reads and changes the device's host
// data. The simulation builds on the engine alone, so the program that runs it hands it the
// syncer (see testing/holder_host/); without one every device drives its engine.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_scope.h"
#include "testing/simulation/host_call_observer.h"
#include "testing/simulation/simulated_device.h"

namespace kurno::testing::simulation {

struct HolderSyncOutcome {
    // Each scope the holder synced and whether it succeeded.
    std::map<com::kurno::sync::data::synchronization::SyncScope, bool> successful;
    // What the browser did besides the syncs, for the trace.
    std::string notes;
};

// The holder has no sync of the settings: the device's engine syncs them.
inline bool holderSyncs(com::kurno::sync::data::synchronization::SyncScope scope) {
    return scope != com::kurno::sync::data::synchronization::SyncScope::SETTINGS;
}

// Syncs, with the device closed, those of the scopes the holder syncs; the seed drives what the
// browser does at the engine's calls to its host (seen through the observer).
using HolderSyncer = std::function<HolderSyncOutcome(
    SimulatedDevice& device, HostCallObserver& observer,
    const std::vector<com::kurno::sync::data::synchronization::SyncScope>& scopes, uint64_t seed)>;

}  // namespace kurno::testing::simulation
