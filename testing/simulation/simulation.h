#pragma once

// A seeded random run of several browsers of one profile against the reference sync server: local
// changes of every kind, syncs of one scope or all, encryption switched on and off, and faults of
// the server and of the host, changes made (and reported from another thread) while a sync runs,
// another device switching the key in the middle of a sync, and whole devices killed in the middle
// of a sync; then, faults off, every device syncs until quiet and the devices, the server and a
// model of what was created and deleted must agree.

#include <cstdint>
#include <string>
#include <vector>

#include "testing/simulation/holder_syncer.h"

namespace kurno::testing::simulation {

struct SimulationOptions {
    uint64_t seed = 1;
    int devices = 3;  // 2 to 4
    int steps = 40;
    // The kurno_sync_simulation_device executable, which runs a device that is killed in the
    // middle of a sync; without it no device crashes.
    std::string deviceProgram;
    // With it, the devices' browsers sync through the desktop holder now and then.
    HolderSyncer holderSyncer;
};

struct SimulationOutcome {
    // Empty when every check passed.
    std::vector<std::string> failures;
    // The steps taken, one line each, for reading a failing seed.
    std::vector<std::string> trace;
};

SimulationOutcome runSimulation(const SimulationOptions& options);

// The arguments that replay exactly this run.
std::string replayArguments(const SimulationOptions& options);

}  // namespace kurno::testing::simulation
