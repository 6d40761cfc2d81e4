/*
 * Drives one complete demonstration: it starts the reference server, builds two DemoDevice objects
 * that share one log and one cipher context, then walks through the nine numbered steps in run()
 * and prints the report from demo_report.h at the end. Every step goes through step(), which
 * prints progress and records a StepTime. Every per-scope sync goes through syncRound(), which
 * records a ScopeRun. Both lists live on the session and feed the timing and scope tables. The
 * devices depend on the server's URL and certificate, so the server must be running before
 * makeDevice is called.
 */
#include "examples/demo/demo_session.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>

#include "sync/data/model/enum.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/platform/time.h"

namespace kurno::demo {

using com::kurno::sync::data::synchronization::SyncScope;
using Clock = std::chrono::steady_clock;

namespace {

// Must equal the number of step() calls in run() (server, seeding, engines, encryption, three
// first-sync rounds, edits, second sync), or the "[n/9]" counters will be wrong.
constexpr int kSteps = 9;
// The order here is the order in which syncRound syncs scopes and the order their lines appear in
// the progress output and in runs_.
constexpr std::array kAllScopes{SyncScope::BOOKMARKS, SyncScope::HISTORY, SyncScope::SETTINGS,
                                SyncScope::TABS, SyncScope::PASSWORDS};

// mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer must be writable;
// std::string::data() is non-const since C++17. A null return means no directory was made.
std::filesystem::path newDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kurno-demo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a directory for the demonstration");
    return pattern;
}

// Four random_device draws are written in hex with no padding, so the token's length can vary from
// draw to draw.
std::string randomToken() {
    std::random_device source;
    std::ostringstream token;
    token << std::hex;
    for (int i = 0; i < 4; ++i)
        token << source();
    return token.str();
}

int64_t wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The folder count is sizes.folders + 2. The "30 settings" text is fixed and matches the count
// that compareSettings reports.
std::string describeSizes(const testing::ProfileSizes& sizes) {
    return std::to_string(sizes.bookmarks) + " bookmarks in " + std::to_string(sizes.folders + 2) +
           " folders, " + std::to_string(sizes.history) + " history entries, " +
           std::to_string(sizes.passwords) + " passwords, " + std::to_string(sizes.tabs) +
           " tabs, 30 settings, " + std::to_string(sizes.allowedPopupWebsites + sizes.allowedHttpWebsites) +
           " allowed sites";
}

}  // namespace

// An empty options directory gets a fresh temporary one. create_directories also covers a given
// directory that does not exist yet. An empty token is replaced before any device or the server
// reads it.
DemoSession::DemoSession(DemoOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {
    directory_ = options_.directory.empty() ? newDirectory() : options_.directory;
    std::filesystem::create_directories(directory_);
    if (options_.token.empty()) options_.token = randomToken();
    log_ = std::make_shared<DemoLogFile>(directory_ / "demo.log");
}

// Releases both devices explicitly before the server process. Default member destruction would
// also destroy desktop_ and laptop_ before server_, because server_ is declared first.
DemoSession::~DemoSession() {
    laptop_.reset();
    desktop_.reset();
    server_.reset();
}

// Numbers and times one step, then appends it to steps_ for printTimings. The if constexpr lets
// the same helper wrap both void lambdas and lambdas whose value is returned to the caller.
template <class Work>
auto DemoSession::step(const std::string& title, Work work) {
    ++stepNumber_;
    out_ << "[" << stepNumber_ << "/" << kSteps << "] " << title << "\n" << std::flush;
    const auto start = Clock::now();
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        steps_.push_back({title, Clock::now() - start});
        out_ << "      done in " << formatDuration(steps_.back().time) << "\n" << std::flush;
    } else {
        auto result = work();
        steps_.push_back({title, Clock::now() - start});
        out_ << "      done in " << formatDuration(steps_.back().time) << "\n" << std::flush;
        return result;
    }
}

// Syncs one scope per sync() call rather than all at once, so each ScopeRun gets its own duration.
// A scope that yields several results is shown as their descriptions joined by ", ", for example
// "OK, FAILED …".
void DemoSession::syncRound(DemoDevice& device, const std::string& round) {
    for (const SyncScope scope : kAllScopes) {
        const auto start = Clock::now();
        const auto result = device.sync({scope});
        ScopeRun run{device.setup().name, round, scope, result.scopeResults(), Clock::now() - start};
        std::string outcome;
        for (const auto& each : run.results)
            outcome += (outcome.empty() ? "" : ", ") + describeResult(each);
        out_ << "      " << device.setup().name << " " << com::kurno::sync::util::enumName(scope) << ": "
             << outcome << " (" << formatDuration(run.time) << ")\n"
             << std::flush;
        runs_.push_back(std::move(run));
    }
}

// Checks the cipher before anything else, so an unsupported host throws before any key phrase is
// generated. The words themselves are never written, only their count. Laptop enables encryption
// with them and Desktop checks the very same vector.
void DemoSession::turnOnEncryption() {
    if (!laptop_->encryptionSupported()) throw std::runtime_error("the host cipher failed its self-test");
    const std::vector<std::string> words =
        options_.keyPhrase.empty() ? laptop_->generateKeyPhrase() : options_.keyPhrase;
    out_ << "      a key phrase of " << words.size() << " words "
         << (options_.keyPhrase.empty() ? "was generated" : "was given") << " (it is not shown)\n";
    out_ << "      Laptop turns encryption on: " << laptop_->enableEncryption(words) << "\n";
    out_ << "      Desktop verifies the same key phrase: " << desktop_->verifyKeyPhrase(words) << "\n";
    out_ << "      encryption status: Laptop " << laptop_->encryptionStatus() << ", Desktop "
         << desktop_->encryptionStatus() << "\n";
}

// Both devices get the same timestamp but different seeds. With seed 5, Laptop edits with 16 and
// Desktop with 17, distinct from the seeding seeds 5 and 6 used in run().
void DemoSession::editBoth() {
    const int64_t now = wallClockMs();
    for (DemoDevice* device : {laptop_.get(), desktop_.get()}) {
        const testing::SeedDevice identity{device->setup().deviceId, device->setup().name};
        const auto notices =
            testing::editProfile(device->data(), device->settings(), options_.editsPerDevice,
                                 options_.seed + (device == laptop_.get() ? 11 : 12), identity, now);
        device->report(notices);
        for (const auto& line : notices.descriptions)
            out_ << "      " << device->setup().name << " " << line << "\n";
    }
}

int DemoSession::run() {
    // Sets the library's time source before the server or any device is created, so all timestamps
    // come from the wall clock.
    com::kurno::sync::platform::Time::instance()->setTimeSource(wallClockMs);
    out_ << "Kurno sync: two devices of one profile, synced through the reference server\n"
         << "  databases, certificate and log: " << directory_.string() << "\n\n";

    step("Starting the reference sync server (its own process, HTTPS on 127.0.0.1)", [&] {
        server_ = std::make_unique<testing::server::SyncServerProcess>(
            testing::server::SyncServerProcessOptions{.program = options_.serverProgram,
                                                      .directory = directory_ / "server",
                                                      .profiles = {{options_.profileId, options_.token}}});
        out_ << "      listening on " << server_->baseUrl() << "\n";
    });

    auto cipher =
        std::make_shared<testing::cipher::TestCipherContext>(testing::cipher::KeyDerivation::Argon2id);
    // Both devices share log_ and cipher. The lambda reads server_->baseUrl(), so it is only
    // called after the server step has set server_.
    auto makeDevice = [&](const std::string& name, const std::string& id) {
        return std::make_unique<DemoDevice>(DeviceSetup{.name = name,
                                                        .deviceId = id,
                                                        .databaseDirectory = directory_ / name,
                                                        .profileId = options_.profileId,
                                                        .token = options_.token,
                                                        .serverBaseUrl = server_->baseUrl(),
                                                        .serverCertificate = server_->certificateFile()},
                                            log_, cipher);
    };
    // Device ids derive from the seed, so equal seeds give equal ids across runs. Making the
    // devices is not wrapped in a step and is not timed.
    laptop_ = makeDevice("Laptop", "laptop-" + std::to_string(options_.seed));
    desktop_ = makeDevice("Desktop", "desktop-" + std::to_string(options_.seed));

    // Profiles are installed before startEngine, so the engines' first start imports existing
    // data. Laptop uses seed and Desktop uses seed + 1.
    step("Seeding both browsers with a realistic profile", [&] {
        const int64_t now = wallClockMs();
        for (auto [device, sizes, seed] :
             {std::tuple{laptop_.get(), options_.laptopSizes, options_.seed},
              std::tuple{desktop_.get(), options_.desktopSizes, options_.seed + 1}}) {
            const testing::SeedDevice identity{device->setup().deviceId, device->setup().name};
            testing::installProfile(testing::seedProfile(sizes, seed, identity, now), device->data(),
                                    device->settings());
            out_ << "      " << device->setup().name << ": " << describeSizes(sizes) << "\n";
        }
    });
    step("Starting the sync engines over new encrypted databases (first import)", [&] {
        laptop_->startEngine();
        desktop_->startEngine();
    });
    step("Turning on end-to-end encryption of passwords", [&] { turnOnEncryption(); });
    step("First sync: Laptop", [&] { syncRound(*laptop_, "first sync"); });
    step("First sync: Desktop", [&] { syncRound(*desktop_, "first sync"); });
    // Laptop synced before Desktop had uploaded anything, so this third round is where Laptop
    // receives Desktop's data.
    step("First sync: Laptop again, to take Desktop's data",
         [&] { syncRound(*laptop_, "first sync, again"); });
    step("Changing data on both devices", [&] { editBoth(); });
    step("Second sync: Laptop, Desktop, Laptop", [&] {
        syncRound(*laptop_, "second sync");
        syncRound(*desktop_, "second sync");
        syncRound(*laptop_, "second sync, again");
    });

    const std::vector<DeviceView> views{laptop_->view(), desktop_->view()};
    const auto comparisons = compareDevices(views[0], views[1]);
    // A single failed ScopeRun in any round makes the exit code 1, even when the final comparison
    // is equal.
    bool everyScopeSynced = true;
    for (const auto& run : runs_)
        everyScopeSynced = everyScopeSynced && run.successful();

    out_ << "\n";
    printHoldings(out_, views);
    out_ << "\n";
    printScopeResults(out_, runs_);
    out_ << "\n";
    printRemoteTabs(out_, views);
    out_ << "\n";
    printTimings(out_, steps_);
    out_ << "\n";
    printComparison(out_, comparisons);
    out_ << "\n";
    const bool equal = allEqual(comparisons);
    out_ << (equal && everyScopeSynced ? "The two devices ended equal.\n"
             : equal                   ? "The two devices ended equal, but some scopes failed.\n"
                                       : "The two devices did NOT end equal.\n")
         << "Their databases and the log are in " << directory_.string() << "\n"
         << std::flush;
    // Reached only when no step threw. Otherwise the destructor releases the devices and the
    // server.
    server_->stop();
    return equal && everyScopeSynced ? 0 : 1;
}

}  // namespace kurno::demo
