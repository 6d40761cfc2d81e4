#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "examples/demo/device_comparison.h"
#include "sync/data/synchronization/sync_scope_result.h"

namespace kurno::demo {

// One scope synced by one device in one round, with how long it took.
struct ScopeRun {
    std::string device;
    std::string round;
    com::kurno::sync::data::synchronization::SyncScope scope;
    std::vector<com::kurno::sync::data::synchronization::SyncScopeResult> results;
    std::chrono::duration<double> time{};

    bool successful() const;
};

// A step of the demonstration and how long it took.
struct StepTime {
    std::string step;
    std::chrono::duration<double> time{};
};

// The report's parts, each a short block of aligned text for people.
void printHoldings(std::ostream& out, const std::vector<DeviceView>& devices);
void printScopeResults(std::ostream& out, const std::vector<ScopeRun>& runs);
void printRemoteTabs(std::ostream& out, const std::vector<DeviceView>& devices, size_t shownPerDevice = 5);
void printTimings(std::ostream& out, const std::vector<StepTime>& steps);
void printComparison(std::ostream& out, const std::vector<KindComparison>& comparisons,
                     size_t shownPerKind = 5);

// "1.23 s" or "456 ms".
std::string formatDuration(std::chrono::duration<double> time);
// "OK", or "FAILED" with the encryption error or the request for a complete resync.
std::string describeResult(const com::kurno::sync::data::synchronization::SyncScopeResult& result);

}  // namespace kurno::demo
