// One whole bookmarks sync through the reference server: a first sync of N bookmarks (pull,
// merge, apply, push, snapshot) and a second sync after 10 changes on the host. Each is set
// against a floor measured in the same run: the same snapshot rows written by a bare
// prepared-statement loop (same chunks of 500) on the same kind of encrypted database, plus the
// very same request bytes posted by a bare libcurl loop to a server in the same state. Also
// reported: the client's peak heap during each sync (allocations of the client's thread only;
// the in-process server runs on threads of its own). N and 10 N show the scaling.
//
// Two more pairs set a run against the same run with one thing different, in the same process:
// - a run during which the host changes N bookmarks (right before the run reads its tree), against
//   the same run with the same N changes made before it began: the same merge, the same pushes,
//   and besides them the record of the versions pushed that the run keeps for changes made during
//   it;
// - the run after a run whose last push lost its reply and the user's deletion of all N since,
//   against the same run where the N changes were made before the failed run: the same pull of
//   this device's own N versions, the same N deletions winning and pushed; only the first holds
//   the record of the N versions pushed, which tells its own versions from the server's changes
//   (the second needs none: its versions are older than the failed run's start).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/bare_post.h"
#include "bench/thread_clock.h"
#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/folder_ids.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/time.h"
#include "sync/store/db/database.h"
#include "sync/store/db/db_password_manager.h"
#include "sync/store/repository/chunks.h"
#include "sync/store/store_test_support.h"
#include "sync/synchronization/bookmarks/bookmarks_synchronizer.h"
#include "sync/synchronization/entity_synchronizer.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/host/recording_logger.h"
#include "testing/server/fault_script.h"
#include "testing/server/local_sync_server.h"
#include "testing/server/server_protocol.h"

// Heap accounting of the client's thread: this program replaces the C allocation functions
// (glibc lets a program do so) and forwards them to glibc's own. Only the thread that runs the
// sync counts, so the server's threads neither show up nor race on the counters.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* memory);
}

namespace {

thread_local bool clientThread = false;
size_t liveBytes = 0;
size_t peakBytes = 0;

void counted(void* memory) {
    if (clientThread && memory != nullptr) {
        liveBytes += malloc_usable_size(memory);
        peakBytes = std::max(peakBytes, liveBytes);
    }
}

void uncounted(void* memory) {
    if (clientThread && memory != nullptr) liveBytes -= std::min(liveBytes, malloc_usable_size(memory));
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
    void* memory = __libc_malloc(size);
    counted(memory);
    return memory;
}
void* calloc(size_t count, size_t size) {
    void* memory = __libc_calloc(count, size);
    counted(memory);
    return memory;
}
void* realloc(void* memory, size_t size) {
    uncounted(memory);
    void* moved = __libc_realloc(memory, size);
    counted(moved == nullptr ? memory : moved);
    return moved;
}
void* memalign(size_t alignment, size_t size) {
    void* memory = __libc_memalign(alignment, size);
    counted(memory);
    return memory;
}
void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    *out = memalign(alignment, size);
    return *out == nullptr ? 12 /* ENOMEM */ : 0;
}
void free(void* memory) {
    uncounted(memory);
    __libc_free(memory);
}
}

namespace {

using namespace com::kurno::sync;
using data::entity::Bookmark;
using kurno::testing::server::JournalEntry;
using kurno::testing::server::LocalSyncServer;
using Clock = std::chrono::steady_clock;

constexpr int kBookmarksPerFolder = 100;
constexpr int kChanges = 10;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// N bookmarks in N/100 folders below the root, with the desktop bar.
std::vector<Bookmark> hostTree(int count) {
    const std::string root = data::ROOT_FOLDER_UUID;
    std::vector<Bookmark> tree{
        Bookmark(root, "Bookmarks", "", std::nullopt, 1, 1, true, std::nullopt, 0),
        Bookmark(data::DESKTOP_BOOKMARKS_BAR_UUID, "Bookmarks bar", "", std::nullopt, 1, 1, true, root, 0)};
    const int folders = std::max(1, count / kBookmarksPerFolder);
    for (int f = 0; f < folders; ++f) {
        tree.emplace_back("folder-" + std::to_string(f), "Folder " + std::to_string(f), "", std::nullopt, 1,
                          1, true, root, f + 1);
    }
    for (int i = 0; i < count; ++i) {
        const std::string id = std::to_string(i);
        tree.emplace_back("bookmark-" + id, "Page title number " + id,
                          "https://www.example.com/articles/" + id, "https://www.example.com/favicon.ico", 1,
                          1, false, "folder-" + std::to_string(i % folders), i / folders);
    }
    return tree;
}

void check(int resultCode, int expected, sqlite3* db) {
    if (resultCode != expected) throw std::runtime_error(sqlite3_errmsg(db));
}

// The store's share of the floor: the snapshot replaced by raw SQLite on an encrypted database,
// one prepared statement, chunks of 500.
class BareSnapshotWriter {
public:
    explicit BareSnapshotWriter(const std::string& directory) {
        {
            data::db::Database database;  // the schema and the key file
            database.open(store::testing::kDatabaseName, directory);
        }
        const std::string key = data::db::DBPasswordManager(directory).createOrDecryptKey();
        check(sqlite3_open_v2((directory + "/" + store::testing::kDatabaseName).c_str(), &db_,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK, db_);
        exec("PRAGMA key = '" + key + "';");
        exec("PRAGMA journal_mode=WAL;");
    }
    ~BareSnapshotWriter() { sqlite3_close_v2(db_); }

    double replace(const std::vector<std::pair<std::string, std::string>>& rows) {
        const auto start = Clock::now();
        exec("DELETE FROM SynchedBookmarkEntity");
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(
                  db_, "REPLACE INTO SynchedBookmarkEntity (uuid, payload, isDeleted)\nVALUES (?, ?, ?)", -1,
                  &insert, nullptr),
              SQLITE_OK, db_);
        for (size_t first = 0; first < rows.size(); first += data::repository::kChunkSize) {
            const size_t end = std::min(rows.size(), first + data::repository::kChunkSize);
            exec("BEGIN;");
            for (size_t i = first; i < end; ++i) {
                const auto& [uuid, payload] = rows[i];
                sqlite3_bind_text(insert, 1, uuid.data(), static_cast<int>(uuid.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 2, payload.data(), static_cast<int>(payload.size()),
                                  SQLITE_TRANSIENT);
                sqlite3_bind_int64(insert, 3, 0);
                check(sqlite3_step(insert), SQLITE_DONE, db_);
                sqlite3_reset(insert);
            }
            exec("COMMIT;");
        }
        sqlite3_finalize(insert);
        return secondsSince(start);
    }

private:
    void exec(const std::string& sql) {
        check(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK, db_);
    }

    sqlite3* db_ = nullptr;
};

// The transport's share of the floor: each recorded request posted by plain libcurl over one kept-alive
// connection.
double replaySeconds(LocalSyncServer& server, const std::vector<JournalEntry>& requests) {
    const std::string origin = "https://127.0.0.1:" + std::to_string(server.server().port());
    const std::string caFile = server.certificate().certificateFile().string();
    kurno::bench::BarePoster poster;
    const auto start = Clock::now();
    for (const JournalEntry& request : requests) {
        const std::string reply = poster.post(origin + request.path, caFile, request.body);
        benchmark::DoNotOptimize(reply.data());
    }
    return secondsSince(start);
}

std::vector<std::pair<std::string, std::string>> snapshotRows(const std::string& directory) {
    data::db::Database database;
    const auto db = database.open(store::testing::kDatabaseName, directory);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& row :
         data::repository::bookmarks::SynchedBookmarksRepository(db->synchedBookmarkEntityQueries()).getAll())
        rows.emplace_back(row.uuid(), row.payload());
    return rows;
}

struct Measured {
    double runSeconds = 0;
    double floorSeconds = 0;
    size_t peakHeapBytes = 0;
    double processorSeconds = 0;
};

// The client: one profile's database and host; each sync builds its synchronizer afresh.
class Client {
public:
    Client(LocalSyncServer& server, std::vector<Bookmark> bookmarks)
        : server_(server),
          host_(std::make_shared<kurno::testing::InMemoryDataProvider>()),
          performer_(std::make_shared<kurno::testing::ApplyingActionsPerformer>(*host_)) {
        host_->bookmarks = std::move(bookmarks);
        db_ = database_.open(store::testing::kDatabaseName, directory_.path());
    }

    // One timed sync; the client's peak heap above what was live when it started.
    Measured sync() {
        Measured measured;
        if (!trySync(measured)) throw std::runtime_error("the sync failed");
        return measured;
    }

    // One timed sync that may fail; answers whether it completed.
    bool trySync(Measured& measured) {
        auto profile = std::make_shared<kurno::testing::FakeProfileInfoProvider>(
            LocalSyncServer::kProfileId, LocalSyncServer::kToken, LocalSyncServer::kDeviceId);
        auto api = std::make_shared<data::api::ProfileApiClient>(
            server_.client(), profile,
            std::make_shared<data::api::EndpointUrlProviderImpl>(server_.baseUrl()));
        clientThread = true;
        const size_t before = liveBytes;
        peakBytes = liveBytes;
        const auto start = Clock::now();
        const double processorStart = processSeconds();
        bool completed = false;
        {
            synchronization::impl::BookmarksSynchronizer run(
                api, std::make_shared<data::repository::internal::OffsetRepository>(db_->offsetQueries()),
                std::make_shared<data::repository::bookmarks::SynchedBookmarksRepository>(
                    db_->synchedBookmarkEntityQueries()),
                host_, performer_,
                std::make_shared<data::repository::internal::SdkSettingsRepository>(
                    db_->syncManagerSettingsQueries()),
                std::make_shared<data::repository::bookmarks::DeletedBookmarksRepository>(
                    db_->deletedBookmarkEntityQueries()),
                std::make_shared<synchronization::impl::BookmarksServerStateCalculator>());
            completed = run.performSync();
        }
        measured.runSeconds = secondsSince(start);
        measured.processorSeconds = processSeconds() - processorStart;
        measured.peakHeapBytes = peakBytes - before;
        clientThread = false;
        return completed;
    }

    kurno::testing::InMemoryDataProvider& host() { return *host_; }
    data::repository::internal::SdkSettingsRepository sdkSettings() const {
        return data::repository::internal::SdkSettingsRepository(db_->syncManagerSettingsQueries());
    }
    data::repository::bookmarks::DeletedBookmarksRepository deletions() const {
        return data::repository::bookmarks::DeletedBookmarksRepository(db_->deletedBookmarkEntityQueries());
    }
    std::string directory() const { return directory_.path(); }

private:
    LocalSyncServer& server_;
    store::testing::TemporaryDirectory directory_;
    data::db::Database database_;
    std::shared_ptr<store::SyncDatabase> db_;
    std::shared_ptr<kurno::testing::InMemoryDataProvider> host_;
    std::shared_ptr<kurno::testing::ApplyingActionsPerformer> performer_;
};

// The user retitles a few bookmarks between the two syncs.
void changeSome(kurno::testing::InMemoryDataProvider& host, int64_t at) {
    const size_t step = host.bookmarks.size() / kChanges;
    for (int i = 0; i < kChanges; ++i) {
        Bookmark& each = host.bookmarks[host.bookmarks.size() - 1 - static_cast<size_t>(i) * step];
        each = Bookmark(each.uuid(), each.title() + " (edited)", each.url(), each.iconUrl(),
                        each.createdAtMs(), at, each.isFolder(), each.parentFolderUuid(), each.order());
    }
}

std::map<std::string, double>& secondsPerBookmark() {
    static std::map<std::string, double> results;
    return results;
}

void BM_BookmarkSync(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    client::setLogger(std::make_shared<kurno::testing::RecordingLogger>());
    int64_t now = 1'000'000;
    platform::Time::instance()->setTimeSource([&now] { return now; });
    Measured first;
    Measured second;
    for (auto _ : state) {
        LocalSyncServer server;
        Client client(server, hostTree(count));
        now += 1'000;
        first = client.sync();
        const auto firstRequests = server.journal().entries();
        const auto firstRows = snapshotRows(client.directory());

        server.journal().clear();
        now += 1'000;
        changeSome(client.host(), now);
        now += 1'000;
        second = client.sync();
        const auto secondRequests = server.journal().entries();
        const auto secondRows = snapshotRows(client.directory());

        // The floor: the same bytes to a server in the same state, the same rows to a database.
        LocalSyncServer floorServer;
        store::testing::TemporaryDirectory floorDirectory;
        BareSnapshotWriter writer(floorDirectory.path());
        first.floorSeconds = replaySeconds(floorServer, firstRequests) + writer.replace(firstRows);
        second.floorSeconds = replaySeconds(floorServer, secondRequests) + writer.replace(secondRows);
        state.SetIterationTime(first.runSeconds + second.runSeconds);
    }
    platform::Time::instance()->setTimeSource({});
    client::setLogger(nullptr);
    state.counters["first_ms"] = first.runSeconds * 1e3;
    state.counters["first_floor_ms"] = first.floorSeconds * 1e3;
    state.counters["first_ratio"] = first.runSeconds / first.floorSeconds;
    state.counters["first_peak_heap_MB"] = static_cast<double>(first.peakHeapBytes) / 1e6;
    state.counters["second_ms"] = second.runSeconds * 1e3;
    state.counters["second_floor_ms"] = second.floorSeconds * 1e3;
    state.counters["second_ratio"] = second.runSeconds / second.floorSeconds;
    state.counters["second_peak_heap_MB"] = static_cast<double>(second.peakHeapBytes) / 1e6;
    std::printf(
        "%d bookmarks: first sync %.1f ms (floor %.1f ms, ratio %.2f, client peak heap %.1f MB = %.0f B per "
        "bookmark); second sync with %d changes %.1f ms (floor %.1f ms, ratio %.2f, client peak heap %.1f "
        "MB)\n",
        count, first.runSeconds * 1e3, first.floorSeconds * 1e3, first.runSeconds / first.floorSeconds,
        static_cast<double>(first.peakHeapBytes) / 1e6,
        static_cast<double>(first.peakHeapBytes) / static_cast<double>(count), kChanges,
        second.runSeconds * 1e3, second.floorSeconds * 1e3, second.runSeconds / second.floorSeconds,
        static_cast<double>(second.peakHeapBytes) / 1e6);
    secondsPerBookmark()["first/" + std::to_string(count)] = first.runSeconds / count;
    secondsPerBookmark()["second/" + std::to_string(count)] = second.runSeconds / count;
}

BENCHMARK(BM_BookmarkSync)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The engine's clock, moved by hand: each step of a user or of a run comes a second after the last.
class SteppedClock {
public:
    SteppedClock() {
        platform::Time::instance()->setTimeSource([this] { return now_; });
    }
    ~SteppedClock() { platform::Time::instance()->setTimeSource({}); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    int64_t tick() { return now_ += 1'000; }

private:
    int64_t now_ = 1'000'000;
};

// The user retitles every bookmark, folders aside.
void retitleAll(kurno::testing::InMemoryDataProvider& host, int64_t at) {
    for (Bookmark& each : host.bookmarks) {
        if (each.isFolder()) continue;
        each = Bookmark(each.uuid(), each.title() + " (edited)", each.url(), each.iconUrl(),
                        each.createdAtMs(), at, false, each.parentFolderUuid(), each.order());
    }
}

size_t editedRows(const std::string& directory) {
    const auto rows = snapshotRows(directory);
    return static_cast<size_t>(std::ranges::count_if(
        rows, [](const auto& row) { return row.second.find("(edited)") != std::string::npos; }));
}

size_t bookmarksOnHost(const kurno::testing::InMemoryDataProvider& host) {
    return static_cast<size_t>(
        std::ranges::count_if(host.bookmarks, [](const Bookmark& each) { return !each.isFolder(); }));
}

// One client with a server of its own, both holding the same `count` bookmarks after a first sync.
struct InStep {
    LocalSyncServer server;
    Client client;

    InStep(int count, SteppedClock& clock) : client(server, hostTree(count)) {
        clock.tick();
        client.sync();
    }
};

// When the user makes the changes: before the run begins, or once it has begun, right before it
// reads the host's tree.
enum class Changes { BeforeTheRun, DuringTheRun };

// What one run cost: its wall time, and the processor time of the client and the server.
struct Cost {
    double wallSeconds = 0;
    double processorSeconds = 0;
};

// Retitles every bookmark at the moment given; answers the host's own cost of it inside the run,
// which the run's cost leaves out.
std::shared_ptr<Cost> retitleAllAt(Changes when, kurno::testing::InMemoryDataProvider& host,
                                   SteppedClock& clock) {
    auto changing = std::make_shared<Cost>();
    clock.tick();
    if (when == Changes::BeforeTheRun) {
        retitleAll(host, clock.tick());
    } else {
        host.beforeRead = [&host, &clock, changing, done = false]() mutable {
            if (std::exchange(done, true)) return;
            const auto start = Clock::now();
            const double processorStart = processSeconds();
            retitleAll(host, clock.tick());
            *changing = {secondsSince(start), processSeconds() - processorStart};
        };
    }
    clock.tick();
    return changing;
}

// A run that pushes `count` bookmarks the user retitled at the moment given.
Cost runWithChanges(int count, Changes when, SteppedClock& clock) {
    InStep side(count, clock);
    kurno::testing::InMemoryDataProvider& host = side.client.host();
    const auto changing = retitleAllAt(when, host, clock);
    const Measured run = side.client.sync();
    host.beforeRead = nullptr;
    if (editedRows(side.client.directory()) != static_cast<size_t>(count))
        throw std::runtime_error("the run did not store every change");
    return {run.runSeconds - changing->wallSeconds, run.processorSeconds - changing->processorSeconds};
}

// The run after a run that pushed `count` bookmarks the user retitled at the moment given, and
// whose last push window lost its reply, once the user has deleted every bookmark.
Cost runAfterALostReplyAndDeletions(int count, Changes when, SteppedClock& clock) {
    InStep side(count, clock);
    kurno::testing::InMemoryDataProvider& host = side.client.host();
    retitleAllAt(when, host, clock);
    const auto push = kurno::testing::server::kPushPath;
    const size_t windows =
        (static_cast<size_t>(count) + synchronization::EntitySynchronizerBase::kPushWindowSize - 1) /
        synchronization::EntitySynchronizerBase::kPushWindowSize;
    side.server.faults().add(push, side.server.faults().calls(push) + static_cast<int>(windows),
                             kurno::testing::server::Fault::truncatedReply(5));
    Measured failed;
    if (side.client.trySync(failed)) throw std::runtime_error("the last push window did not lose its reply");
    side.server.faults().clear();
    host.beforeRead = nullptr;
    const size_t recorded = side.client.sdkSettings().bookmarkVersionsPushed().size();
    if (recorded != (when == Changes::DuringTheRun ? static_cast<size_t>(count) : 0))
        throw std::runtime_error("the failed run recorded other versions than expected");

    std::vector<std::string> deleted;
    for (const Bookmark& each : host.bookmarks) {
        if (!each.isFolder()) deleted.push_back(each.uuid());
    }
    std::erase_if(host.bookmarks, [](const Bookmark& each) { return !each.isFolder(); });
    side.client.deletions().insert(deleted);
    clock.tick();
    const Measured run = side.client.sync();
    if (bookmarksOnHost(host) != 0 || !side.client.sdkSettings().bookmarkVersionsPushed().empty())
        throw std::runtime_error("the deletions did not win");
    return {run.runSeconds, run.processorSeconds};
}

// The floor and the measured run of a pair: the same run with the changes made before it, and
// with them made during it.
struct AgainstFloor {
    Cost measured;
    Cost floor;
};

// Each iteration runs the floor, then the measured run, on one stepped clock and with the engine's
// log kept in memory; answers the last iteration's costs.
template <class Run>
AgainstFloor measureAgainstFloor(benchmark::State& state, Run run) {
    client::setLogger(std::make_shared<kurno::testing::RecordingLogger>());
    AgainstFloor costs;
    {
        SteppedClock clock;
        for (auto _ : state) {
            costs.floor = run(Changes::BeforeTheRun, clock);
            costs.measured = run(Changes::DuringTheRun, clock);
            state.SetIterationTime(costs.measured.wallSeconds);
        }
    }
    client::setLogger(nullptr);
    return costs;
}

// Reports a pair's runs, in wall time and in processor time: as counters, and as one line that
// says what was set against what.
void report(benchmark::State& state, const AgainstFloor& costs, const char* run, const char* floorName,
            const std::string& what) {
    const double ratio = costs.measured.wallSeconds / costs.floor.wallSeconds;
    const double processorRatio = costs.measured.processorSeconds / costs.floor.processorSeconds;
    state.counters[std::string(run) + "_ms"] = costs.measured.wallSeconds * 1e3;
    state.counters[std::string(floorName) + "_ms"] = costs.floor.wallSeconds * 1e3;
    state.counters["ratio"] = ratio;
    state.counters["processor_ratio"] = processorRatio;
    std::printf("%s: %.1f ms against %.1f ms; ratio %.2f (processor time %.2f)\n", what.c_str(),
                costs.measured.wallSeconds * 1e3, costs.floor.wallSeconds * 1e3, ratio, processorRatio);
}

// Changes made during the run against the same changes made before it.
void BM_BookmarkRunWithChangesMadeDuringIt(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const AgainstFloor costs = measureAgainstFloor(
        state, [count](Changes when, SteppedClock& clock) { return runWithChanges(count, when, clock); });
    report(
        state, costs, "during", "before",
        std::to_string(count) + " bookmarks changed during the run against the same changes made before it");
}

// The run after a lost reply and the user's deletions, holding the record of the versions pushed,
// against the same run that needs none.
void BM_BookmarkRunAfterALostReplyAndDeletions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const AgainstFloor costs = measureAgainstFloor(state, [count](Changes when, SteppedClock& clock) {
        return runAfterALostReplyAndDeletions(count, when, clock);
    });
    report(state, costs, "recorded", "floor",
           std::to_string(count) +
               " bookmarks deleted after a lost reply, with the versions pushed recorded against without");
}

// Up to a profile of 60,000 bookmarks, each size once: one iteration already runs both of a pair.
void onceAtEachSize(benchmark::internal::Benchmark* pair) {
    for (const int count : {1'000, 10'000, 30'000, 60'000})
        pair->Arg(count);
    pair->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BookmarkRunWithChangesMadeDuringIt)->Apply(onceAtEachSize);
BENCHMARK(BM_BookmarkRunAfterALostReplyAndDeletions)->Apply(onceAtEachSize);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& results = secondsPerBookmark();
    if (results.count("first/1000") != 0 && results.count("first/10000") != 0) {
        // Linear cost keeps the cost per bookmark flat from N to 10 N.
        std::printf("scaling: cost per bookmark at 10000 / at 1000 = %.2f (first sync), %.2f (second sync)\n",
                    results.at("first/10000") / results.at("first/1000"),
                    results.at("second/10000") / results.at("second/1000"));
    }
    return 0;
}
