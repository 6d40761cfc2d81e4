// The demonstration: two devices of one browser profile synced end to end through the
// reference sync server, with a short report.
//   kurno_demo [--dir DIR] [--seed N] [--server PROGRAM]
// Exits with 0 when both devices end equal and every scope synced, 1 when not, 2 on a failure
// to run at all.
#include <cstdlib>
#include <iostream>
#include <string>

#include "examples/demo/demo_session.h"

namespace {

[[noreturn]] void usage(const std::string& problem) {
    std::cerr << problem << "\nusage: kurno_demo [--dir DIR] [--seed N] [--server PROGRAM]\n";
    std::exit(2);
}

kurno::demo::DemoOptions parse(int argc, char** argv) {
    kurno::demo::DemoOptions options;
    options.serverProgram = KURNO_SYNC_SERVER_PROGRAM;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) usage(flag == "--help" ? "" : flag + " needs a value");
        const std::string value = argv[++i];
        if (flag == "--dir") {
            options.directory = value;
        } else if (flag == "--server") {
            options.serverProgram = value;
        } else if (flag == "--seed") {
            try {
                options.seed = std::stoull(value);
            } catch (const std::logic_error&) {
                usage("--seed takes a number");
            }
        } else {
            usage("unknown argument " + flag);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    try {
        kurno::demo::DemoSession session(options, std::cout);
        return session.run();
    } catch (const std::exception& error) {
        std::cerr << "kurno_demo: " << error.what() << "\n";
        return 2;
    }
}
