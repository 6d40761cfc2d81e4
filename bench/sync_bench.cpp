// One synchronizer run that pulls N small items and pushes N more against the local reference
// server, against a floor measured in the same run: the very same request bytes posted by a bare
// libcurl loop and every reply parsed by nlohmann::json, over the same server in the same state.
// Reported: items per second (pulled + pushed), peak resident memory of the process (server
// included), and the ratio run / floor. Sizes N and 10 N show the scaling.
#include <sys/resource.h>

#include <chrono>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "bench/bare_post.h"
#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/synchronization/entity_synchronizer.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/recording_logger.h"
#include "testing/server/local_sync_server.h"

namespace {

using com::kurno::sync::data::synchronization::ActionType;
using com::kurno::sync::data::synchronization::HistorySyncAction;
using com::kurno::sync::data::synchronization::SyncItem;
using kurno::testing::server::JournalEntry;
using kurno::testing::server::LocalSyncServer;
using kurno::testing::server::WireItem;
using Clock = std::chrono::steady_clock;

// Takes every server item as an action and pushes every client item; keeps state in memory.
class BenchSynchronizer final
    : public com::kurno::sync::synchronization::EntitySynchronizer<HistorySyncAction> {
public:
    using EntitySynchronizer::EntitySynchronizer;
    std::vector<SyncItem> clientItems;
    std::optional<std::string> offset;

protected:
    std::optional<std::string> currentOffset() override { return offset; }
    void setCurrentOffset(const std::optional<std::string>& value) override { offset = value; }
    void cleanUpPushedItems(const std::vector<SyncItem>&) override {}
    std::vector<SyncItem> getClientItemsToPush() override { return clientItems; }
    com::kurno::sync::merge::MergeResult<HistorySyncAction> mergeItems(
        const std::vector<SyncItem>& server, const std::vector<SyncItem>& local) override {
        std::vector<HistorySyncAction> actions;
        actions.reserve(server.size());
        for (const SyncItem& item : server)
            actions.emplace_back(ActionType::REPLACE, item.uuid(), std::nullopt);
        return {std::move(actions), local};
    }
    bool performSyncActions(const std::vector<HistorySyncAction>& actions) override {
        benchmark::DoNotOptimize(actions.data());
        return true;
    }
    void updateSynchronizedState(const com::kurno::sync::merge::MergeResult<HistorySyncAction>&,
                                 const std::vector<SyncItem>&, const std::vector<SyncItem>&) override {}
};

// The history record a browser sends: every field, the payload naming its own item.
std::string payloadOf(const std::string& uuid, int64_t i) {
    return com::kurno::sync::data::adapter::toJsonString(com::kurno::sync::data::entity::History(
        uuid, "Page " + std::to_string(i), "https://example.org/page/" + std::to_string(i),
        1700000000000 + i));
}

void seed(LocalSyncServer& server, int64_t count) {
    std::vector<WireItem> items;
    items.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const std::string uuid = "s" + std::to_string(i);
        items.push_back({uuid, "history", payloadOf(uuid, i), false});
    }
    server.state().appendItems(LocalSyncServer::kProfileId, items);
}

// The floor: each recorded request posted by plain libcurl over one kept-alive connection, each reply parsed,
// nothing more.
double floorSeconds(LocalSyncServer& server, const std::vector<JournalEntry>& requests) {
    const std::string origin = "https://127.0.0.1:" + std::to_string(server.server().port());
    const std::string caFile = server.certificate().certificateFile().string();
    kurno::bench::BarePoster poster;
    const auto start = Clock::now();
    for (const JournalEntry& request : requests) {
        const std::string reply = poster.post(origin + request.path, caFile, request.body);
        benchmark::DoNotOptimize(nlohmann::json::parse(reply));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool warnedOrFailed(const kurno::testing::RecordingLogger& logger) {
    for (const auto& event : logger.events()) {
        if (event.level != com::kurno::sync::client::LogLevel::INFO) return true;
    }
    return false;
}

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_SynchronizerRun(benchmark::State& state) {
    const int64_t count = state.range(0);
    auto logger = std::make_shared<kurno::testing::RecordingLogger>();
    com::kurno::sync::client::setLogger(logger);
    double runTotal = 0;
    double floorTotal = 0;
    for (auto _ : state) {
        LocalSyncServer server;
        seed(server, count);
        auto profile = std::make_shared<kurno::testing::FakeProfileInfoProvider>(
            LocalSyncServer::kProfileId, LocalSyncServer::kToken, LocalSyncServer::kDeviceId);
        auto api = std::make_shared<com::kurno::sync::data::api::ProfileApiClient>(
            server.client(), profile,
            std::make_shared<com::kurno::sync::data::api::EndpointUrlProviderImpl>(server.baseUrl()));
        BenchSynchronizer run(api, "history", nullptr);
        for (int64_t i = 0; i < count; ++i) {
            const std::string uuid = "c" + std::to_string(i);
            run.clientItems.emplace_back(uuid, "history", payloadOf(uuid, i));
        }

        const auto start = Clock::now();
        if (!run.performSync()) state.SkipWithError("the run failed");
        const double runSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        // A warned run skipped items, and its figure would time the skipping instead of the run.
        if (warnedOrFailed(*logger)) state.SkipWithError("the run warned: it skipped items");
        state.SetIterationTime(runSeconds);

        // The same bytes again, over a server in the state the run started from.
        const auto requests = server.journal().entries();
        LocalSyncServer floorServer;
        seed(floorServer, count);
        floorTotal += floorSeconds(floorServer, requests);
        runTotal += runSeconds;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["items_per_second"] = static_cast<double>(2 * count) * iterations / runTotal;
    state.counters["floor_items_per_second"] = static_cast<double>(2 * count) * iterations / floorTotal;
    state.counters["ratio_to_floor"] = runTotal / floorTotal;
    state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKilobytes()) / 1024.0;
    com::kurno::sync::client::setLogger(nullptr);
}

BENCHMARK(BM_SynchronizerRun)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
