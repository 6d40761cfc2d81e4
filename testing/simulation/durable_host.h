#pragma once

// The host of a device run in a process of its own: it saves its data and settings to the
// device's host state file after every change it applies, before the engine hears that it is
// done, as a browser that keeps its profile on disk would. It can also kill its own process
// with SIGKILL at its Nth call from the engine (a getter, an apply or a setting's write, each
// counted on entry and an apply or a write once more after saving), so that a crash lands at a
// chosen step of a sync.

#include <memory>

#include "testing/simulation/simulated_device.h"

namespace kurno::testing::simulation {

class DurableHost {
public:
    // Puts itself between the device's engine and its host data; the device is opened after.
    // crashAtCall 0 never crashes.
    DurableHost(SimulatedDevice& device, int crashAtCall);

    void save();
    // Counts a call from the engine; the call numbered crashAtCall kills the process.
    void called();

private:
    SimulatedDevice& device_;
    int crashAtCall_;
    int calls_ = 0;
};

}  // namespace kurno::testing::simulation
