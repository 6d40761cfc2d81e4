#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "examples/demo/demo_device.h"
#include "examples/demo/demo_report.h"
#include "testing/host/profile_seed.h"
#include "testing/server/sync_server_process.h"

namespace kurno::demo {

struct DemoOptions {
    // Where the databases, the log and the server's certificate go; empty: a new directory
    // under the system's temporary directory.
    std::filesystem::path directory;
    std::filesystem::path serverProgram;
    uint64_t seed = 20261215;
    testing::ProfileSizes laptopSizes{.bookmarks = 400,
                                      .folders = 40,
                                      .history = 3000,
                                      .passwords = 40,
                                      .tabs = 12,
                                      .allowedPopupWebsites = 8,
                                      .allowedHttpWebsites = 5};
    testing::ProfileSizes desktopSizes{.bookmarks = 150,
                                       .folders = 15,
                                       .history = 1500,
                                       .passwords = 25,
                                       .tabs = 6,
                                       .allowedPopupWebsites = 4,
                                       .allowedHttpWebsites = 3};
    size_t editsPerDevice = 13;
    int64_t profileId = 4711;
    // The profile's access token; empty: a new random one.
    std::string token;
    // The key phrase that turns on end-to-end encryption; empty: the engine generates one.
    // Never shown.
    std::vector<std::string> keyPhrase;
};

// Two devices of one profile synced through the reference server run as its own process:
// seeds both, turns on end-to-end encryption of passwords from a generated key phrase, syncs,
// edits both, syncs again, and writes a short report with progress to `out`.
class DemoSession {
public:
    DemoSession(DemoOptions options, std::ostream& out);
    ~DemoSession();

    // 0 when every scope synced and the devices ended equal; 1 otherwise.
    int run();

    const std::filesystem::path& directory() const { return directory_; }
    DemoDevice& laptop() { return *laptop_; }
    DemoDevice& desktop() { return *desktop_; }

private:
    template <class Work>
    auto step(const std::string& title, Work work);
    void syncRound(DemoDevice& device, const std::string& round);
    void turnOnEncryption();
    void editBoth();

    DemoOptions options_;
    std::ostream& out_;
    std::filesystem::path directory_;
    std::shared_ptr<DemoLogFile> log_;
    std::unique_ptr<testing::server::SyncServerProcess> server_;
    std::unique_ptr<DemoDevice> laptop_;
    std::unique_ptr<DemoDevice> desktop_;
    std::vector<ScopeRun> runs_;
    std::vector<StepTime> steps_;
    int stepNumber_ = 0;
};

}  // namespace kurno::demo
