// Runs seeded random multi-device sync simulations against the reference sync server.
//
//   kurno_sync_simulation [--seed N | --seeds A-B] [--devices K] [--steps S] [--holder] [--trace] [--logs]
//
// With --holder the devices' browsers sync, now and then, through the desktop holder over
// the C table, calling it again from inside its host functions and letting go of it from another
// thread.
// The engine's own log lines (standard output and error) are dropped unless --logs is given. Prints how many
// seeds ran and, for each failing seed, its failures and the command that replays it; exits 1 when any seed
// failed.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/holder_host/holder_browser.h"
#include "testing/simulation/simulation.h"

namespace {

using kurno::testing::simulation::SimulationOptions;

struct Arguments {
    uint64_t firstSeed = 1;
    uint64_t lastSeed = 1;
    int devices = 3;
    int steps = 40;
    bool trace = false;
    bool logs = false;
    bool holder = false;
};

// The report goes to the original standard output; the engine's log lines and stack traces,
// which it prints on standard output and standard error, go nowhere unless asked for.
std::FILE* reportStream(bool keepLogs) {
    if (keepLogs) return stdout;
    std::fflush(stdout);
    std::FILE* report = fdopen(dup(STDOUT_FILENO), "w");
    if (!report || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return stdout;
    return report;
}

void usage() {
    std::cerr << "usage: kurno_sync_simulation [--seed N | --seeds A-B] [--devices 2..4] [--steps S] "
                 "[--holder] [--trace] [--logs]\n";
}

Arguments parse(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--trace" || name == "--logs" || name == "--holder") {
            (name == "--trace"  ? arguments.trace
             : name == "--logs" ? arguments.logs
                                : arguments.holder) = true;
            continue;
        }
        if (i + 1 >= argc) throw std::invalid_argument(name + " needs a value");
        const std::string value = argv[++i];
        if (name == "--seed") {
            arguments.firstSeed = arguments.lastSeed = std::stoull(value);
        } else if (name == "--seeds") {
            const auto dash = value.find('-');
            if (dash == std::string::npos) throw std::invalid_argument("--seeds takes A-B");
            arguments.firstSeed = std::stoull(value.substr(0, dash));
            arguments.lastSeed = std::stoull(value.substr(dash + 1));
        } else if (name == "--devices") {
            arguments.devices = std::stoi(value);
        } else if (name == "--steps") {
            arguments.steps = std::stoi(value);
        } else {
            throw std::invalid_argument("unknown option " + name);
        }
    }
    if (arguments.devices < 2 || arguments.devices > 4) throw std::invalid_argument("--devices is 2 to 4");
    if (arguments.steps < 0 || arguments.lastSeed < arguments.firstSeed)
        throw std::invalid_argument("empty run");
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    try {
        arguments = parse(argc, argv);
    } catch (const std::exception& wrong) {
        std::cerr << wrong.what() << "\n";
        usage();
        return 2;
    }
    std::FILE* report = reportStream(arguments.logs);
    std::vector<uint64_t> failed;
    for (uint64_t seed = arguments.firstSeed; seed <= arguments.lastSeed; ++seed) {
        SimulationOptions options{
            seed, arguments.devices, arguments.steps, KURNO_SIMULATION_DEVICE_PROGRAM, {}};
        if (arguments.holder) options.holderSyncer = kurno::testing::holder_host::syncThroughHolder;
        const auto outcome = kurno::testing::simulation::runSimulation(options);
        if (arguments.trace)
            for (const auto& line : outcome.trace)
                std::fprintf(report, "  %s\n", line.c_str());
        if (outcome.failures.empty()) continue;
        failed.push_back(seed);
        std::fprintf(report, "seed %llu FAILED:\n", static_cast<unsigned long long>(seed));
        for (const auto& failure : outcome.failures)
            std::fprintf(report, "  %s\n", failure.c_str());
        std::fprintf(report, "  replay: %s %s --trace\n", argv[0],
                     kurno::testing::simulation::replayArguments(options).c_str());
        std::fflush(report);
    }
    std::fprintf(report, "ran %llu seeds, %zu failed",
                 static_cast<unsigned long long>(arguments.lastSeed - arguments.firstSeed + 1),
                 failed.size());
    for (const auto seed : failed)
        std::fprintf(report, " %llu", static_cast<unsigned long long>(seed));
    std::fprintf(report, "\n");
    std::fflush(report);
    return failed.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}
