#pragma once

// Puts itself between a device's engine and its host (data, actions, settings and logger) and,
// while armed, runs a hook at the engine's calls to the host made on the arming thread: before
// every read of the host's data or settings, after every apply or settings write has changed the
// host, and at every log line (which marks each step of a run: the pull, the merge, the apply,
// the push, the clean-up). What the hook does to the host therefore lands between two of the
// engine's calls, as a change the user makes while a sync is under way, never in the middle of
// an apply. Calls from other threads (change notices reading a setting) are not seen, and the
// hook does not run inside itself.

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "testing/simulation/simulated_device.h"

namespace kurno::testing::simulation {

class HostCallObserver {
public:
    // Gets the call's number in this arming (from 1) and the host function's name; for a log
    // line, "log ENTITY: MESSAGE", ENTITY being the entity whose run logged it.
    using Hook = std::function<void(int call, const std::string& name)>;

    // Wraps the device's host; the device is opened after.
    explicit HostCallObserver(SimulatedDevice& device);

    void arm(Hook hook);
    void disarm();
    // The calls seen since the last arming.
    int calls() const { return calls_; }
    // The device's logger seen by the observer: the engine logs to the logger of its thread,
    // which the caller sets to this one before the device syncs.
    const std::shared_ptr<com::kurno::sync::client::ClientLogger>& logger() const { return logger_; }

    // Counts a call on the arming thread and runs the hook for it.
    void called(const std::string& name);
    void logged(const std::string& message);

private:
    std::shared_ptr<com::kurno::sync::client::ClientLogger> logger_;
    std::string entity_;
    Hook hook_;
    std::thread::id armedThread_;
    int calls_ = 0;
    bool inHook_ = false;
};

}  // namespace kurno::testing::simulation
