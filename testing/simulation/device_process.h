#pragma once

// A crash of a whole browser in the middle of a sync. The device's engine is closed here, the
// device runs in a child process over its own directory and host state file, the child is killed
// with SIGKILL at the planned moment, and the device is reopened here from what the child left
// behind: its database and the host's saved data.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_scope.h"
#include "testing/server/local_sync_server.h"
#include "testing/simulation/simulated_device.h"

namespace kurno::testing::simulation {

struct CrashPlan {
    enum class Moment {
        HostCall,  // the child kills itself at its hostCall-th call to its host
        Request,   // killed while the server holds the requestNumber-th request to path, which
                   // the server then processes all the same
        Delay,     // killed this long after it started: depends on timing, so a replay may differ
        // the child kills itself just before its database runs the occurrence-th statement that
        // begins with statement
        Statement,
    };
    Moment moment = Moment::HostCall;
    int hostCall = 0;
    std::string statement;
    int occurrence = 0;
    std::string path;
    int requestNumber = 0;
    std::chrono::milliseconds delay{0};

    std::string describe() const;
};

struct CrashOutcome {
    bool killed = false;
    // The child's exit status when it was not killed: 0 when its sync ran to the end.
    int exitStatus = 0;
    // Why the child could not be run or waited for; empty when it ran.
    std::string problem;
};

// program: the kurno_sync_simulation_device executable.
CrashOutcome syncInDeviceProcess(
    SimulatedDevice& device, server::LocalSyncServer& server,
    const std::vector<com::kurno::sync::data::synchronization::SyncScope>& scopes, const CrashPlan& plan,
    const std::filesystem::path& program);

}  // namespace kurno::testing::simulation
