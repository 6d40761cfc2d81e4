/*
 * Runs a simulated device's sync in a child process and kills it at a planned moment. The parent
 * closes the device, saves its host state and, for a request crash, makes the server hold one
 * request. It then spawns the device program with the plan as arguments and polls the child with
 * waitpid until it exits or is killed. Afterwards it clears the faults, reloads the host state the
 * child left and reopens the device. Host-call and statement crashes are carried out by the child
 * itself; request and delay crashes are timed here.
 */
#include "testing/simulation/device_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "sync/data/model/enum.h"
#include "testing/server/fault_script.h"
#include "testing/simulation/host_state_file.h"

// The parent's environment, handed unchanged to the child.
extern char** environ;

namespace kurno::testing::simulation {

namespace {

using com::kurno::sync::data::synchronization::SyncScope;
using Clock = std::chrono::steady_clock;

// Long enough for the child to be killed while the server holds the request, short of the
// client's stall time-out.
constexpr std::chrono::milliseconds kHeldRequest{300};
// A sync of the simulation's few items takes well under a second; one that runs this long hangs.
constexpr std::chrono::seconds kHungChild{60};

// --crash-at-host-call is always passed, as 0 (never crash) unless the plan is a host-call crash.
std::vector<std::string> deviceArguments(const SimulatedDevice& device, const server::LocalSyncServer& server,
                                         const std::vector<SyncScope>& scopes, const CrashPlan& plan,
                                         const std::filesystem::path& program) {
    std::string scopeList;
    // Joins scope names with commas and no trailing comma: two scopes give "A,B".
    for (const auto scope : scopes)
        scopeList += (scopeList.empty() ? "" : ",") + std::string(com::kurno::sync::util::enumName(scope));
    return {program.string(),
            "--directory",
            device.directory().string(),
            "--device-id",
            device.id(),
            "--url",
            server.baseUrl(),
            "--certificate",
            server.certificate().certificateFile().string(),
            "--scopes",
            scopeList,
            "--crash-at-host-call",
            std::to_string(plan.moment == CrashPlan::Moment::HostCall ? plan.hostCall : 0)};
}

std::vector<std::string> childArguments(const SimulatedDevice& device, const server::LocalSyncServer& server,
                                        const std::vector<SyncScope>& scopes, const CrashPlan& plan,
                                        const std::filesystem::path& program) {
    std::vector<std::string> arguments = deviceArguments(device, server, scopes, plan, program);
    // Only statement crashes add these two option pairs; the rest of the plan reaches the child
    // through deviceArguments.
    if (plan.moment == CrashPlan::Moment::Statement) {
        arguments.insert(arguments.end(), {"--crash-before-statement", plan.statement,
                                           "--crash-at-occurrence", std::to_string(plan.occurrence)});
    }
    return arguments;
}

// Runs argv[0] as given, with no PATH search, and answers the pid, or -1 when posix_spawn fails.
// The char pointers point into arguments, which must outlive the call.
pid_t spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    return failed ? -1 : pid;
}

// Only the moments timed by the parent can answer true; host-call and statement crashes happen
// inside the child.
bool timeToKill(const CrashPlan& plan, server::LocalSyncServer& server, Clock::time_point started) {
    switch (plan.moment) {
        case CrashPlan::Moment::HostCall:
        case CrashPlan::Moment::Statement:
            return false;
        case CrashPlan::Moment::Request:
            // True once the server has counted the requestNumber-th call to path. The delayed
            // fault holds that request for kHeldRequest, so the kill lands while the child waits
            // for its reply.
            return server.faults().calls(plan.path) >= plan.requestNumber;
        case CrashPlan::Moment::Delay:
            return Clock::now() - started >= plan.delay;
    }
    return false;
}

// Waits for the child, killing it when the plan says; answers its wait status, or -1 when it
// cannot be waited for.
int superviseChild(pid_t pid, const CrashPlan& plan, server::LocalSyncServer& server, bool& hung) {
    const auto started = Clock::now();
    bool killSent = false;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        // EINTR just polls again; any other waitpid error gives up with -1.
        if (done < 0 && errno != EINTR) return -1;
        // Hang detection stops once a kill is sent; from then on the loop only waits to reap the
        // child.
        if (!killSent && Clock::now() - started > kHungChild) hung = true;
        if (!killSent && (hung || timeToKill(plan, server, started))) {
            kill(pid, SIGKILL);
            killSent = true;
        }
        // Polls every half millisecond, which bounds how late a Request or Delay kill can land.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

}  // namespace

std::string CrashPlan::describe() const {
    switch (moment) {
        case Moment::HostCall:
            return "crash at host call " + std::to_string(hostCall);
        case Moment::Request:
            return "crash during request " + std::to_string(requestNumber) + " to " + path;
        case Moment::Delay:
            return "crash after " + std::to_string(delay.count()) + " ms (timing-dependent)";
        case Moment::Statement:
            return "crash before statement " + std::to_string(occurrence) + " beginning with " + statement;
    }
    return "crash";
}

CrashOutcome syncInDeviceProcess(SimulatedDevice& device, server::LocalSyncServer& server,
                                 const std::vector<SyncScope>& scopes, const CrashPlan& plan,
                                 const std::filesystem::path& program) {
    // Closing first leaves the directory to the child, and the saved host state is what the
    // child's loadHostState reads.
    device.close();
    saveHostState(*device.data, *device.settings, device.hostStateFile());
    // Holds the planned request so superviseChild can kill the child while the server still has
    // it.
    if (plan.moment == CrashPlan::Moment::Request)
        server.faults().add(plan.path, plan.requestNumber, server::Fault::delayed(kHeldRequest));

    CrashOutcome outcome;
    const pid_t pid = spawn(childArguments(device, server, scopes, plan, program));
    if (pid < 0) {
        outcome.problem = "cannot start " + program.string() + ": " + std::strerror(errno);
    } else {
        bool hung = false;
        const int status = superviseChild(pid, plan, server, hung);
        if (status == -1) outcome.problem = "lost the device process: " + std::string(std::strerror(errno));
        // killed is true only for SIGKILL; exitStatus is -1 whenever the child did not exit
        // normally.
        outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // A hang replaces any problem text set above.
        if (hung) outcome.problem = "the device process hung and was killed";
    }
    // A held request is processed after the child died; let it land before anything else runs.
    if (plan.moment == CrashPlan::Moment::Request) std::this_thread::sleep_for(kHeldRequest * 2);
    // Removes the held-request fault along with any others, so later syncs against this server run
    // unscripted.
    server.faults().clear();
    // Picks up the host data as of the child's last save, which for a killed child is the last
    // change it applied.
    loadHostState(*device.data, *device.settings, device.hostStateFile());
    device.open();
    return outcome;
}

}  // namespace kurno::testing::simulation
