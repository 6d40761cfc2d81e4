// A history sync of N items pulled from the reference server, whose actions a C host reads
// through the exported table (bench/history_apply_host.c: every action's type, id and entry, texts
// copied out), against a C++ loop that reads the same list of actions directly, in the same run
// and inside the same host call. Times are the CPU time of the syncing thread, so that a loaded
// machine's waits count for neither side (the server runs on threads of its own). Reported:
//   sync_s, sync_cpu_s       the history sync as the engine runs it (pull, merge, the host's
//                            applier, store): wall time, and CPU time of the syncing thread;
//   table_ns_per_item        the C host's reading per action;
//   direct_ns_per_item       the C++ loop's reading of the same actions;
//   overhead_ns_per_entry    (table - direct) per action, divided by the entries read per action;
//   table_share_pct          the C host's reading as a share of the sync's CPU time.
// Goal: overhead_ns_per_entry <= 50.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/history_apply_host.h"
#include "bench/thread_clock.h"
#include "examples/demo/demo_engine.h"
#include "libkurnosync_api.h"
#include "sync/capi/frame/handle.h"
#include "sync/capi/frame/list_object.h"
#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/platform_encrypter.h"
#include "sync/store/db/database.h"
#include "testing/cipher/test_cipher.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/host/recording_logger.h"
#include "testing/server/local_sync_server.h"

namespace {

namespace sync = com::kurno::sync;
using kurno::testing::server::LocalSyncServer;
using kurno::testing::server::WireItem;
using sync::data::synchronization::ActionType;
using sync::data::synchronization::HistorySyncAction;
using Clock = std::chrono::steady_clock;

// What the C++ loop keeps of each action: the same as the C host's record.
struct DirectEntry {
    std::string uuid;
    std::string title;
    std::string url;
    int64_t visitedMs = 0;
    bool replace = false;
};

// The host's history applier: the C host reads the list through the table, then the C++ loop
// reads the very same list; each is timed on its own.
struct Applier {
    bench_history_host host{};
    std::vector<DirectEntry> direct;
    double tableSeconds = 0;
    double directSeconds = 0;
    size_t actions = 0;

    ~Applier() { bench_history_host_clear(&host); }
};

void readDirectly(Applier& applier, void* actions) {
    const auto& list = dynamic_cast<const sync::capi::ListObject&>(*sync::capi::objectOf(actions));
    applier.direct.reserve(applier.direct.size() + list.elements().size());
    for (const auto& element : list.elements()) {
        const auto& action = dynamic_cast<const HistorySyncAction&>(*element);
        DirectEntry entry{action.uuid(), {}, {}, 0, action.actionType() == ActionType::REPLACE};
        if (action.item()) {
            entry.title = action.item()->title();
            entry.url = action.item()->url();
            benchmark::DoNotOptimize(std::string(action.item()->uuid()));
            entry.visitedMs = action.item()->createdAtMs();
        }
        applier.direct.push_back(std::move(entry));
    }
}

uint8_t applyHistoryActions(void* userData, void* actions) {
    auto& applier = *static_cast<Applier*>(userData);
    const double start = threadSeconds();
    const uint8_t applied = bench_read_history_actions(&applier.host, actions);
    const double read = threadSeconds();
    readDirectly(applier, actions);
    applier.tableSeconds += read - start;
    applier.directSeconds += threadSeconds() - read;
    applier.actions = applier.direct.size();
    return applied;
}

uint8_t refuseActions(void*, void*) {
    return 0;
}

// The table takes host functions as void*.
template <class Function>
void* hostFunction(Function* function) {
    return reinterpret_cast<void*>(function);
}

void seed(LocalSyncServer& server, int64_t count) {
    std::vector<WireItem> items;
    items.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const std::string uuid = "pulled-" + std::to_string(i);
        const sync::data::entity::History entry(uuid, "Article number " + std::to_string(i),
                                                "https://www.example.org/articles/" + std::to_string(i),
                                                1700000000000 + i);
        items.push_back({uuid, "history", sync::data::adapter::toJsonString(entry), false});
    }
    server.state().appendItems(LocalSyncServer::kProfileId, items);
}

// The performer a C host makes through the table, over the applier above.
std::shared_ptr<sync::client::SyncActionsPerformer> performerFromTheTable(Applier& applier) {
    const auto* table = libkurnosync_symbols();
    const auto handle = table->root.com.kurno.sync.impl.SyncActionsPerformerImpl.create(
        hostFunction(refuseActions), nullptr, hostFunction(applyHistoryActions), &applier,
        hostFunction(refuseActions), nullptr);
    // The engine takes its client objects as mutable; the handle shares the very object.
    auto performer = std::const_pointer_cast<sync::client::SyncActionsPerformer>(
        std::dynamic_pointer_cast<const sync::client::SyncActionsPerformer>(
            sync::capi::objectOf(handle.ref)));
    table->DisposeStablePointer(handle.ref);
    return performer;
}

void BM_HistorySyncAppliedByACHost(benchmark::State& state) {
    const int64_t count = state.range(0);
    auto logger = std::make_shared<kurno::testing::RecordingLogger>();
    double syncSeconds = 0;
    double syncCpuSeconds = 0;
    double tableSeconds = 0;
    double directSeconds = 0;
    double items = 0;
    for (auto _ : state) {
        LocalSyncServer server;
        seed(server, count);
        const auto directory = std::filesystem::temp_directory_path() /
                               ("kurno-history-apply-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        Applier applier;
        kurno::testing::cipher::TestCipherContext cipher;
        {
            sync::data::db::Database database;
            const auto db = database.open("profile_sync.db", directory.string());
            auto encrypter = std::make_shared<sync::platform::PlatformEncrypter>(
                kurno_test_cipher_encrypt, &cipher, kurno_test_cipher_decrypt, &cipher,
                kurno_test_cipher_generate_public_key, &cipher, kurno_test_cipher_read_string,
                kurno_test_cipher_free_string);
            kurno::demo::DemoEngine engine(kurno::demo::DemoEngine::Parts{
                db, std::make_shared<sync::data::api::EndpointUrlProviderImpl>(server.baseUrl()),
                server.client(), std::make_shared<kurno::testing::InMemoryDataProvider>(),
                performerFromTheTable(applier),
                std::make_shared<kurno::testing::FakeProfileInfoProvider>(
                    LocalSyncServer::kProfileId, LocalSyncServer::kToken, LocalSyncServer::kDeviceId),
                std::make_shared<kurno::testing::FakeClientSettings>(), std::move(encrypter), logger});

            const auto start = Clock::now();
            const double cpuStart = threadSeconds();
            const auto result = engine.sync({sync::data::synchronization::SyncScope::HISTORY});
            syncCpuSeconds += threadSeconds() - cpuStart;
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(seconds);
            if (result.scopeResults().empty() || !result.scopeResults().front().isSuccessful())
                state.SkipWithError("the history sync failed");
            if (applier.actions != static_cast<size_t>(count) || applier.host.count != applier.actions)
                state.SkipWithError("the host did not receive every pulled item");
            syncSeconds += seconds;
            tableSeconds += applier.tableSeconds;
            directSeconds += applier.directSeconds;
            items += static_cast<double>(applier.actions);
            database.close();
        }
        std::filesystem::remove_all(directory);
    }
    sync::client::setLogger(nullptr);
    if (items == 0) return;
    state.counters["sync_s"] = syncSeconds / static_cast<double>(state.iterations());
    state.counters["sync_cpu_s"] = syncCpuSeconds / static_cast<double>(state.iterations());
    state.counters["table_ns_per_item"] = 1e9 * tableSeconds / items;
    state.counters["direct_ns_per_item"] = 1e9 * directSeconds / items;
    state.counters["overhead_ns_per_entry"] =
        1e9 * (tableSeconds - directSeconds) / items / BENCH_ENTRIES_PER_ACTION;
    state.counters["table_share_pct"] = 100.0 * tableSeconds / syncCpuSeconds;
}
BENCHMARK(BM_HistorySyncAppliedByACHost)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
