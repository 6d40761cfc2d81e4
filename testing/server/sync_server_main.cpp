// The reference sync server as a program, for the demonstration:
//   kurno_sync_server --cert FILE --key FILE [--port N] [--data DIR] [--page-size N]
//                     [--profile ID:TOKEN]... [--make-cert]
// It listens on 127.0.0.1 only, prints its base URL, and runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "testing/server/sync_server.h"
#include "testing/tls/test_certificate.h"

namespace {

using kurno::testing::server::SyncServer;
using kurno::testing::server::SyncServerOptions;

// Profiles are added once the server has started; makeCertificate writes a new certificate and key
// to the --cert and --key paths first.
struct Arguments {
    SyncServerOptions options;
    std::vector<std::pair<int64_t, std::string>> profiles;
    bool makeCertificate = false;
};

// Exit status 2 marks a command-line problem, apart from the 1 that main returns when the server
// fails.
[[noreturn]] void usage(const std::string& problem) {
    std::cerr << problem << "\n"
              << "usage: kurno_sync_server --cert FILE --key FILE [--port N] [--data DIR] [--page-size N]"
                 " [--profile ID:TOKEN]... [--make-cert]\n";
    std::exit(2);
}

// "7:t" gives {7, "t"}; a missing colon, or one with nothing before or after it, is refused.
std::pair<int64_t, std::string> parseProfile(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        usage("--profile takes ID:TOKEN");
    try {
        return {std::stoll(text.substr(0, colon)), text.substr(colon + 1)};
    } catch (const std::exception&) {
        // std::stoll throws for text that does not start with a number or is out of range.
        usage("--profile takes a numeric profile id");
    }
}

// Flags may come in any order; a repeated flag overwrites the earlier value, except --profile,
// which adds one more profile each time.
Arguments parse(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Reading a value moves i past it, so the loop does not take the value for a flag.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(flag + " needs a value");
            return argv[++i];
        };
        // std::stoi and std::stoul throw invalid_argument or out_of_range, both logic_error;
        // usage() exits rather than throwing, so it does not land here.
        try {
            if (flag == "--cert")
                arguments.options.certificateFile = value();
            else if (flag == "--key")
                arguments.options.privateKeyFile = value();
            else if (flag == "--port")
                arguments.options.port = std::stoi(value());
            else if (flag == "--data")
                arguments.options.dataDirectory = value();
            else if (flag == "--page-size")
                arguments.options.pageSize = std::stoul(value());
            else if (flag == "--profile")
                arguments.profiles.push_back(parseProfile(value()));
            else if (flag == "--make-cert")
                arguments.makeCertificate = true;
            else
                usage("unknown argument " + flag);
        } catch (const std::logic_error&) {
            usage(flag + " takes a number");
        }
    }
    // Both paths are needed even with --make-cert, as they say where to write.
    if (arguments.options.certificateFile.empty() || arguments.options.privateKeyFile.empty()) {
        usage("--cert and --key are required");
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments arguments = parse(argc, argv);
    // Signals are taken by sigwait below; the server's threads inherit the blocked mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        // The certificate must exist before SyncServer is constructed, because the constructor
        // loads it.
        if (arguments.makeCertificate) {
            kurno::testing::tls::writeSelfSignedCertificate(arguments.options.certificateFile,
                                                            arguments.options.privateKeyFile);
        }
        SyncServer server(arguments.options);
        for (const auto& [id, token] : arguments.profiles)
            server.state().addProfile(id, token);
        // SyncServerProcess waits for this exact line on standard output; std::endl flushes it, so
        // the parent sees it even through a pipe.
        std::cout << "Sync server listening on " << server.baseUrl() << std::endl;
        int received = 0;
        // Blocks until SIGINT or SIGTERM arrives, then stops the server and returns 0.
        sigwait(&signals, &received);
        server.stop();
    } catch (const std::exception& error) {
        std::cerr << "kurno_sync_server: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
