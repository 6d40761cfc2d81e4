// One simulated device run as a process of its own, for the simulation's crashes: it reopens
// the device from its directory and host state file, syncs the given scopes and exits, unless
// it kills itself first at the given call to its host, or just before its database runs the Nth
// statement that begins with the given text.
//
//   kurno_sync_simulation_device --directory DIR --device-id ID --url URL --certificate PEM
//                                --scopes BOOKMARKS,PASSWORDS,... [--crash-at-host-call N]
//                                [--crash-before-statement TEXT --crash-at-occurrence N]
//
// Exits 0 when the sync ran to its end (whatever its result), 2 on wrong arguments, 1 when the
// device could not be opened or the sync threw.

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sync/data/model/enum.h"
#include "sync/platform/time.h"
#include "testing/server/local_sync_server.h"
#include "testing/simulation/durable_host.h"
#include "testing/simulation/host_state_file.h"
#include "testing/simulation/simulated_device.h"

namespace {

using com::kurno::sync::data::synchronization::SyncScope;
namespace simulation = kurno::testing::simulation;

std::map<std::string, std::string> parse(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    for (const char* required : {"--directory", "--device-id", "--url", "--certificate", "--scopes"})
        if (!options.count(required)) throw std::invalid_argument(std::string("missing ") + required);
    return options;
}

std::vector<SyncScope> scopesOf(const std::string& list) {
    std::vector<SyncScope> scopes;
    std::istringstream names(list);
    for (std::string name; std::getline(names, name, ',');) {
        const auto scope = com::kurno::sync::util::enumFromName<SyncScope>(name);
        if (!scope) throw std::invalid_argument("unknown scope " + name);
        scopes.push_back(*scope);
    }
    return scopes;
}

// Kills the process as the occurrence-th statement that begins with prefix is about to run.
std::function<void(std::string_view)> crashBeforeStatement(std::string prefix, int occurrence) {
    auto seen = std::make_shared<std::atomic<int>>(0);
    return [prefix = std::move(prefix), occurrence, seen](std::string_view sql) {
        if (sql.starts_with(prefix) && ++*seen == occurrence) ::kill(::getpid(), SIGKILL);
    };
}

int64_t realTimeMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    std::vector<SyncScope> scopes;
    int crashAtCall = 0;
    int crashAtOccurrence = 0;
    try {
        options = parse(argc, argv);
        scopes = scopesOf(options["--scopes"]);
        if (options.count("--crash-at-host-call")) crashAtCall = std::stoi(options["--crash-at-host-call"]);
        if (options.count("--crash-at-occurrence"))
            crashAtOccurrence = std::stoi(options["--crash-at-occurrence"]);
    } catch (const std::exception& wrong) {
        std::cerr << "kurno_sync_simulation_device: " << wrong.what() << "\n";
        return 2;
    }
    try {
        // The host's clock in milliseconds, as the simulation's own process has it.
        com::kurno::sync::platform::Time::instance()->setTimeSource(realTimeMs);
        simulation::SimulatedDevice device({options["--url"], options["--certificate"],
                                            kurno::testing::server::LocalSyncServer::stallTimeouts()},
                                           options["--device-id"], options["--directory"]);
        simulation::loadHostState(*device.data, *device.settings, device.hostStateFile());
        simulation::DurableHost host(device, crashAtCall);
        if (crashAtOccurrence > 0)
            device.statementObserver =
                crashBeforeStatement(options["--crash-before-statement"], crashAtOccurrence);
        device.open();
        device.engine().sync(scopes);
        host.save();
        device.close();
    } catch (const std::exception& failure) {
        std::cerr << "kurno_sync_simulation_device: " << failure.what() << "\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
