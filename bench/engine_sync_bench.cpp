// The whole engine's first sync of a large profile and an incremental sync of 10 changes, against
// the reference server run as its own process, so that this process holds the client alone.
// Reported:
//   start_s                  the engine's start on the new profile: opening the store and the
//                            import of the host's data, history into the outbox among it (the
//                            first sync pushes what the import wrote);
//   first_s, incremental_s   the time of each sync (all five scopes, one after another, as the
//                            engine runs them; each scope's time and peak are printed too);
//   floor_s, ratio_to_floor  start and first sync together against a floor measured in the same
//                            run, the least that a bare loop needs for the same work:
//                              floor_db_s: every item the first sync uploaded (read back from
//                              the server before the incremental sync) written once as a row
//                              (uuid, payload) of its entity's table in a new SQLCipher database
//                              keyed and set up as the store's (same key form and pragmas, key
//                              derivation included), by one prepared plain INSERT a table, rows
//                              in uuid order, one transaction a push window;
//                              floor_transport_s: the request bodies of the same items, windows
//                              and entities (one pull and the push windows of each entity)
//                              POSTed back to back by a bare libcurl loop over one kept-alive
//                              connection to the same server (built before the clock starts);
//                            the floor's parts are printed too;
//   incremental_pct          the incremental sync as a share of the first;
//   host_data_MiB            the heap that the host's data takes;
//   client_at_rest_MiB       the heap the engine keeps between syncs, after the first one (what
//                            is live then beyond the host's data);
//   client_peak_MiB          the heap high-water mark of each sync above what was live before
//                            it (the host's data and the engine at rest);
//   scaling_worst_ratio      the whole profile is also measured at a tenth of its size first:
//                            per scope, the first sync's cost per item at the whole size over
//                            its cost at the tenth; the output says whether it stayed linear.
// Goals: ratio_to_floor <= 1.5, incremental_pct <= 2, client_peak_MiB <= 40 (150 at
// --profile_scale=10), scaling_worst_ratio <= 1.2.
// --profile_scale=F shrinks the profile (ctest runs it small to keep it working).
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "bench/bare_post.h"
#include "bench/bare_rows.h"
#include "examples/demo/demo_engine.h"
#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/model/enum.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/platform_encrypter.h"
#include "sync/platform/platform_http_client.h"
#include "sync/platform/profile_api_client.h"
#include "sync/platform/time.h"
#include "sync/store/db/database.h"
#include "testing/cipher/test_cipher.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/host/profile_edits.h"
#include "testing/host/profile_seed.h"
#include "testing/host/recording_logger.h"
#include "testing/server/sync_server_process.h"

// The heap's live bytes and high-water mark, counted at glibc's allocator for every allocation of
// this process (C++ and C alike: SQLCipher, libcurl, OpenSSL). Sanitizer builds bring their own
// allocator, and do not build benchmarks.
namespace {

std::atomic<int64_t> liveHeapBytes{0};
std::atomic<int64_t> peakHeapBytes{0};

void countAllocated(void* block) {
    if (block == nullptr) return;
    const auto size = static_cast<int64_t>(malloc_usable_size(block));
    const int64_t now = liveHeapBytes.fetch_add(size, std::memory_order_relaxed) + size;
    int64_t peak = peakHeapBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakHeapBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
}

void countFreed(void* block) {
    if (block == nullptr) return;
    liveHeapBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
}

}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* block);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) {
    void* block = __libc_malloc(size);
    countAllocated(block);
    return block;
}
void free(void* block) {
    countFreed(block);
    __libc_free(block);
}
void* calloc(size_t count, size_t size) {
    void* block = __libc_calloc(count, size);
    countAllocated(block);
    return block;
}
void* realloc(void* block, size_t size) {
    const auto before = block == nullptr ? 0 : static_cast<int64_t>(malloc_usable_size(block));
    void* moved = __libc_realloc(block, size);
    if (moved != nullptr || size == 0) liveHeapBytes.fetch_sub(before, std::memory_order_relaxed);
    countAllocated(moved);
    return moved;
}
void* memalign(size_t alignment, size_t size) {
    void* block = __libc_memalign(alignment, size);
    countAllocated(block);
    return block;
}
void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    void* block = memalign(alignment, size);
    if (block == nullptr) return ENOMEM;
    *out = block;
    return 0;
}
}

namespace {

namespace sync = com::kurno::sync;
using sync::data::synchronization::SyncScope;
using Clock = std::chrono::steady_clock;

constexpr int64_t kProfileId = 90210;
constexpr const char* kToken = "bench-token";
constexpr int64_t kFloorProfileId = 90211;
constexpr const char* kFloorToken = "bench-floor-token";
constexpr size_t kPushWindow = 10000;
constexpr double kMiB = 1024.0 * 1024.0;

double profileScale = 1.0;

int64_t wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the first sync uploads, entity by entity: uuid and payload of every item.
struct EntityUpload {
    std::string entity;
    std::vector<kurno::bench::BareRow> items;
};

// The floor's database part: every uploaded item as one row of its entity's table, one
// transaction a push window.
kurno::bench::BareWriteFigures databaseFloor(const std::filesystem::path& file,
                                             const std::vector<EntityUpload>& uploads) {
    std::vector<const std::vector<kurno::bench::BareRow>*> tables;
    for (const auto& upload : uploads)
        tables.push_back(&upload.items);
    return kurno::bench::writeRowsBare(file, tables, kPushWindow);
}

std::string profileMembers(int64_t profileId, const std::string& token) {
    return R"("os":"linux","sdk_version_code":1,"profile_id":)" + std::to_string(profileId) +
           R"(,"token":")" + token + R"(","device_id":"bench-floor")";
}

// The request bodies of one sync of these uploads: one pull and the pushes in windows, per entity.
std::vector<std::pair<std::string, std::string>> floorRequests(const std::vector<EntityUpload>& uploads) {
    const std::string members = profileMembers(kFloorProfileId, kFloorToken);
    std::vector<std::pair<std::string, std::string>> requests;
    for (const auto& upload : uploads) {
        requests.emplace_back("/profile_sync_get", "{" + members + R"(,"entity":")" + upload.entity +
                                                       R"(","offset":"","pubkey":""})");
        for (size_t first = 0; first < upload.items.size(); first += kPushWindow) {
            nlohmann::ordered_json items = nlohmann::ordered_json::array();
            for (size_t i = first; i < std::min(upload.items.size(), first + kPushWindow); ++i) {
                items.push_back({{"uuid", upload.items[i].first},
                                 {"entity", upload.entity},
                                 {"payload", upload.items[i].second},
                                 {"is_deleted", false}});
            }
            requests.emplace_back("/profile_sync_post", "{" + members + R"(,"entity":")" + upload.entity +
                                                            R"(","offset":null,"request":)" + items.dump() +
                                                            "}");
        }
    }
    return requests;
}

// The floor's transport part: the bodies POSTed back to back by plain libcurl over one kept-alive
// connection, each reply parsed.
double transportFloorSeconds(const std::string& baseUrl, const std::filesystem::path& caFile,
                             const std::vector<std::pair<std::string, std::string>>& requests) {
    kurno::bench::BarePoster poster;
    const auto start = Clock::now();
    for (const auto& [path, body] : requests) {
        const std::string reply = poster.post(baseUrl + path, caFile.string(), body);
        benchmark::DoNotOptimize(nlohmann::json::parse(reply));
    }
    return secondsSince(start);
}

std::string post(const std::string& url, const std::filesystem::path& caFile, const std::string& body) {
    return kurno::bench::barePost(url, caFile.string(), body);
}

// What the client has uploaded, as the server holds it; read right after the first sync, these
// are the items that the floor writes and sends.
std::vector<EntityUpload> uploadedItems(const kurno::testing::server::SyncServerProcess& server) {
    const std::string members = profileMembers(kProfileId, kToken);
    std::vector<EntityUpload> uploads;
    for (const char* entity : {"bookmark", "history", "password", "setting", "tab", "allowed_popup_website",
                               "allowed_http_website"}) {
        EntityUpload upload{entity, {}};
        std::string offset;
        for (;;) {
            const auto reply =
                nlohmann::json::parse(post(server.baseUrl() + "/profile_sync_get", server.certificateFile(),
                                           "{" + members + R"(,"entity":")" + entity + R"(","offset":")" +
                                               offset + R"(","pubkey":""})"));
            for (const auto& item : reply.at("response"))
                upload.items.emplace_back(item.at("uuid").get<std::string>(),
                                          item.at("payload").get<std::string>());
            offset = reply.at("offset").get<std::string>();
            if (!reply.value("has_more", false)) break;
        }
        uploads.push_back(std::move(upload));
    }
    return uploads;
}

// One sync of every scope, scope by scope as the engine runs them, with the time and heap
// high-water mark of each; the sync's peak is the highest.
struct SyncFigures {
    double seconds = 0;
    int64_t peakBytes = 0;
    bool succeeded = true;
    std::string lines;
    std::vector<double> scopeSeconds;  // in the order of kAllScopes
};

// The benchmark's host: its data, settings and profile, with the engine over a new database.
struct BenchHost {
    std::shared_ptr<kurno::testing::InMemoryDataProvider> data =
        std::make_shared<kurno::testing::InMemoryDataProvider>();
    std::shared_ptr<kurno::testing::ApplyingActionsPerformer> performer =
        std::make_shared<kurno::testing::ApplyingActionsPerformer>(*data);
    std::shared_ptr<kurno::testing::FakeClientSettings> settings =
        std::make_shared<kurno::testing::FakeClientSettings>();
    std::shared_ptr<kurno::testing::FakeProfileInfoProvider> profile =
        std::make_shared<kurno::testing::FakeProfileInfoProvider>(kProfileId, kToken, "bench-device");
    kurno::testing::cipher::TestCipherContext cipher;
    sync::data::db::Database database;
    std::unique_ptr<kurno::demo::DemoEngine> engine;

    void startEngine(const std::filesystem::path& directory,
                     const kurno::testing::server::SyncServerProcess& server,
                     std::shared_ptr<sync::client::ClientLogger> logger) {
        std::filesystem::create_directories(directory);
        const auto db = database.open("profile_sync.db", directory.string());
        auto encrypter = std::make_shared<sync::platform::PlatformEncrypter>(
            kurno_test_cipher_encrypt, &cipher, kurno_test_cipher_decrypt, &cipher,
            kurno_test_cipher_generate_public_key, &cipher, kurno_test_cipher_read_string,
            kurno_test_cipher_free_string);
        auto endpoint = std::make_shared<sync::data::api::EndpointUrlProviderImpl>(server.baseUrl());
        auto http = std::make_shared<sync::platform::PlatformHttpClient>(server.certificateFile().string(),
                                                                         sync::platform::HttpTimeouts{});
        engine = std::make_unique<kurno::demo::DemoEngine>(kurno::demo::DemoEngine::Parts{
            db, endpoint, http, data, performer, profile, settings, std::move(encrypter), logger});
    }
};

const std::vector<SyncScope> kAllScopes{SyncScope::BOOKMARKS, SyncScope::HISTORY, SyncScope::SETTINGS,
                                        SyncScope::TABS, SyncScope::PASSWORDS};

bool allSucceeded(const sync::data::synchronization::SyncResult& result) {
    for (const auto& each : result.scopeResults())
        if (!each.isSuccessful()) return false;
    return !result.scopeResults().empty();
}

// The monotonic clock's reading, in seconds, as a profiler that records on that clock stamps its
// samples (perf record -k CLOCK_MONOTONIC): a profile can then be cut to one sync.
double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

SyncFigures syncEveryScope(kurno::demo::DemoEngine& engine, const char* name) {
    const double startedAt = monotonicSeconds();
    SyncFigures figures;
    for (const SyncScope scope : kAllScopes) {
        const int64_t atRest = liveHeapBytes.load();
        peakHeapBytes.store(atRest);
        const auto start = Clock::now();
        const auto result = engine.sync({scope});
        const double seconds = secondsSince(start);
        const int64_t peak = peakHeapBytes.load() - atRest;
        figures.seconds += seconds;
        figures.scopeSeconds.push_back(seconds);
        figures.peakBytes = std::max(figures.peakBytes, peak);
        figures.succeeded = figures.succeeded && allSucceeded(result);
        char line[160];
        std::snprintf(line, sizeof line, "    %-10s %8.3f s %8.1f MiB%s\n",
                      std::string(sync::util::enumName(scope)).c_str(), seconds,
                      static_cast<double>(peak) / kMiB, allSucceeded(result) ? "" : "  FAILED");
        figures.lines += line;
    }
    std::fprintf(stderr, "%s sync ran on the monotonic clock from %.6f to %.6f\n", name, startedAt,
                 monotonicSeconds());
    return figures;
}

kurno::testing::ProfileSizes profileSizes(double scale) {
    const auto scaled = [scale](size_t count) {
        return std::max<size_t>(1, static_cast<size_t>(static_cast<double>(count) * scale));
    };
    return {.bookmarks = scaled(10000),
            .folders = scaled(500),
            .history = scaled(100000),
            .passwords = scaled(2000),
            .tabs = scaled(100),
            .allowedPopupWebsites = scaled(50),
            .allowedHttpWebsites = scaled(50)};
}

// The items of the profile that each scope syncs, in the order of kAllScopes.
std::vector<size_t> itemsPerScope(const kurno::testing::ProfileSizes& sizes) {
    return {sizes.bookmarks + sizes.folders, sizes.history,
            sizes.allowedPopupWebsites + sizes.allowedHttpWebsites, sizes.tabs, sizes.passwords};
}

// Everything measured on one profile size.
struct ProfileFigures {
    kurno::testing::ProfileSizes sizes;
    double startSeconds = 0;
    SyncFigures first;
    SyncFigures incremental;
    kurno::bench::BareWriteFigures floorDatabase;
    double floorTransportSeconds = 0;
    size_t floorRequestCount = 0;
    int64_t hostBytes = 0;
    int64_t atRestBytes = 0;
    double floorSeconds() const { return floorDatabase.seconds() + floorTransportSeconds; }
    double ratioToFloor() const { return (startSeconds + first.seconds) / floorSeconds(); }
};

ProfileFigures measureProfile(double scale, const std::filesystem::path& directory,
                              const std::shared_ptr<kurno::testing::RecordingLogger>& logger) {
    std::filesystem::remove_all(directory);
    kurno::testing::server::SyncServerProcess server(kurno::testing::server::SyncServerProcessOptions{
        .program = KURNO_SYNC_SERVER_PROGRAM,
        .directory = directory / "server",
        .profiles = {{kProfileId, kToken}, {kFloorProfileId, kFloorToken}}});
    ProfileFigures figures;
    figures.sizes = profileSizes(scale);

    const int64_t beforeHost = liveHeapBytes.load();
    auto host = std::make_unique<BenchHost>();
    const kurno::testing::SeedDevice device{"bench-device", "Bench"};
    kurno::testing::installProfile(kurno::testing::seedProfile(figures.sizes, 1, device, wallClockMs()),
                                   *host->data, *host->settings);
    figures.hostBytes = liveHeapBytes.load() - beforeHost;
    const auto start = Clock::now();
    host->startEngine(directory / "client", server, logger);
    figures.startSeconds = secondsSince(start);
    logger->clear();

    figures.first = syncEveryScope(*host->engine, "first");
    figures.atRestBytes = liveHeapBytes.load() - beforeHost - figures.hostBytes;
    logger->clear();
    const auto uploads = uploadedItems(server);

    const auto notices =
        kurno::testing::editProfile(*host->data, *host->settings, 10, 2, device, wallClockMs());
    notices.reportTo(host->engine->receiver());
    figures.incremental = syncEveryScope(*host->engine, "incremental");
    logger->clear();

    const auto requests = floorRequests(uploads);
    figures.floorRequestCount = requests.size();
    figures.floorDatabase = databaseFloor(directory / "floor.db", uploads);
    figures.floorTransportSeconds =
        transportFloorSeconds(server.baseUrl(), server.certificateFile(), requests);
    host.reset();
    server.stop();
    std::filesystem::remove_all(directory);
    return figures;
}

// Per scope, the first sync's cost per item at the full size against a tenth of it; the cost
// stayed linear when no scope's ratio passes kLinearRatio. Answers the worst ratio.
constexpr double kLinearRatio = 1.2;

double printScaling(const ProfileFigures& tenth, const ProfileFigures& full) {
    const auto tenthItems = itemsPerScope(tenth.sizes);
    const auto fullItems = itemsPerScope(full.sizes);
    double worst = 0;
    std::printf("scaling of the first sync, per item, a tenth of the profile against the whole:\n");
    for (size_t i = 0; i < kAllScopes.size(); ++i) {
        const double tenthPerItem = tenth.first.scopeSeconds[i] / static_cast<double>(tenthItems[i]);
        const double fullPerItem = full.first.scopeSeconds[i] / static_cast<double>(fullItems[i]);
        const double ratio = fullPerItem / tenthPerItem;
        worst = std::max(worst, ratio);
        std::printf("    %-10s %9.1f us/item (%zu items) %9.1f us/item (%zu items)  x%.2f%s\n",
                    std::string(sync::util::enumName(kAllScopes[i])).c_str(), tenthPerItem * 1e6,
                    tenthItems[i], fullPerItem * 1e6, fullItems[i], ratio,
                    ratio <= kLinearRatio ? "" : "  NOT LINEAR");
    }
    std::printf("per-item cost %s linear (worst ratio %.2f, limit %.2f)\n",
                worst <= kLinearRatio ? "stayed" : "did NOT stay", worst, kLinearRatio);
    return worst;
}

// What the ratio to the floor compares, part by part.
void printFloor(const ProfileFigures& figures, const char* name) {
    std::printf(
        "floor of %s: %.3f s = database %.3f s (set-up and key derivation %.3f s, %zu rows %.3f s)"
        " + transport %.3f s (%zu requests); engine: start %.3f s + first sync %.3f s = x%.2f"
        " (the first sync alone x%.2f)\n",
        name, figures.floorSeconds(), figures.floorDatabase.seconds(), figures.floorDatabase.setUpSeconds,
        figures.floorDatabase.rows, figures.floorDatabase.writeSeconds, figures.floorTransportSeconds,
        figures.floorRequestCount, figures.startSeconds, figures.first.seconds, figures.ratioToFloor(),
        figures.first.seconds / figures.floorSeconds());
}

void BM_EngineFirstAndIncrementalSync(benchmark::State& state) {
    const auto directory =
        std::filesystem::temp_directory_path() / ("kurno-engine-bench-" + std::to_string(::getpid()));
    auto logger = std::make_shared<kurno::testing::RecordingLogger>();
    sync::client::setLogger(logger);
    sync::platform::Time::instance()->setTimeSource(wallClockMs);
    for (auto _ : state) {
        const ProfileFigures tenth = measureProfile(profileScale / 10, directory, logger);
        const ProfileFigures full = measureProfile(profileScale, directory, logger);
        if (!full.first.succeeded || !tenth.first.succeeded) state.SkipWithError("the first sync failed");
        if (!full.incremental.succeeded || !tenth.incremental.succeeded)
            state.SkipWithError("the incremental sync failed");
        std::printf(
            "first sync, per scope (time, heap high-water mark above the host's data):\n%s"
            "incremental sync of 10 changes, per scope:\n%s",
            full.first.lines.c_str(), full.incremental.lines.c_str());
        const double worstRatio = printScaling(tenth, full);
        printFloor(tenth, "a tenth of the profile");
        printFloor(full, "the whole profile");

        state.SetIterationTime(full.first.seconds);
        state.counters["first_s"] = full.first.seconds;
        state.counters["incremental_s"] = full.incremental.seconds;
        state.counters["start_s"] = full.startSeconds;
        state.counters["floor_s"] = full.floorSeconds();
        state.counters["floor_db_s"] = full.floorDatabase.seconds();
        state.counters["floor_transport_s"] = full.floorTransportSeconds;
        state.counters["ratio_to_floor"] = full.ratioToFloor();
        state.counters["incremental_pct"] = 100.0 * full.incremental.seconds / full.first.seconds;
        state.counters["host_data_MiB"] = static_cast<double>(full.hostBytes) / kMiB;
        state.counters["client_at_rest_MiB"] = static_cast<double>(full.atRestBytes) / kMiB;
        state.counters["client_peak_MiB"] = static_cast<double>(full.first.peakBytes) / kMiB;
        state.counters["incremental_peak_MiB"] = static_cast<double>(full.incremental.peakBytes) / kMiB;
        state.counters["scaling_worst_ratio"] = worstRatio;
    }
    sync::client::setLogger(nullptr);
}

BENCHMARK(BM_EngineFirstAndIncrementalSync)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--profile_scale="))
            profileScale = std::stod(std::string(argument.substr(std::strlen("--profile_scale="))));
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
