// Building and reading records through the exported C table against the same work in C++, in
// the same run: N History records are created, added to a list and released; then each is taken
// from the list, read through its four getters (texts copied out and disposed) and released.
// Reports nanoseconds per record both ways, their ratio, and what each entry adds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/frame/handle.h"
#include "sync/data/entity/history.h"

namespace {

using namespace com::kurno::sync;
using Clock = std::chrono::steady_clock;

// Entries per record: create, addToList, DisposeStablePointer; listItemAt, four getters, three
// DisposeString, DisposeStablePointer.
constexpr double kEntriesPerRecord = 12;

template <class Body>
double secondsFor(Body&& body) {
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Texts {
    std::vector<std::string> uuids, titles, urls;
    explicit Texts(int count) {
        for (int i = 0; i < count; ++i) {
            uuids.push_back("history-" + std::to_string(i));
            titles.push_back("Article number " + std::to_string(i));
            urls.push_back("https://www.example.org/articles/" + std::to_string(i) + "?ref=bench");
        }
    }
};

void throughTheTable(const Texts& texts, int count) {
    const auto* table = libkurnosync_symbols();
    const auto& history = table->root.com.kurno.sync.data.entity.History;
    const auto& util = table->root.com.kurno.sync.util;
    const auto list = util.newList();
    for (int i = 0; i < count; ++i) {
        const auto record =
            history.create(texts.uuids[i].c_str(), texts.titles[i].c_str(), texts.urls[i].c_str(), i);
        util.addToList(list, {record.ref});
        table->DisposeStablePointer(record.ref);
    }
    int64_t checksum = 0;
    for (int i = 0; i < count; ++i) {
        const libkurnosync_kref_com_kurno_sync_data_entity_History record{util.listItemAt({list.ref}, i).ref};
        for (const char* text :
             {history.get_uuid(record), history.get_title(record), history.get_url(record)}) {
            checksum += text[0];
            table->DisposeString(text);
        }
        checksum += history.get_createdAtMs(record);
        table->DisposeStablePointer(record.ref);
    }
    table->DisposeStablePointer(list.ref);
    benchmark::DoNotOptimize(checksum);
}

// What a C++ caller does with the same records: shared objects in a list, texts copied out.
void directly(const Texts& texts, int count) {
    std::vector<capi::ObjectRef> list;
    list.reserve(10);
    for (int i = 0; i < count; ++i) {
        list.push_back(
            std::make_shared<const data::entity::History>(texts.uuids[i], texts.titles[i], texts.urls[i], i));
    }
    int64_t checksum = 0;
    for (int i = 0; i < count; ++i) {
        const capi::ObjectRef element = list[static_cast<size_t>(i)];
        const auto& record = dynamic_cast<const data::entity::History&>(*element);
        for (std::string text : {record.uuid(), record.title(), record.url()}) {
            checksum += text[0];
        }
        checksum += record.createdAtMs();
    }
    benchmark::DoNotOptimize(checksum);
}

void BM_HistoryRecordsThroughTheTable(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Texts texts(count);
    double tableSeconds = 0;
    double directSeconds = 0;
    for (auto _ : state) {
        tableSeconds += secondsFor([&] { throughTheTable(texts, count); });
        directSeconds += secondsFor([&] { directly(texts, count); });
    }
    const double records = static_cast<double>(state.iterations()) * count;
    state.counters["table_ns_per_record"] = 1e9 * tableSeconds / records;
    state.counters["direct_ns_per_record"] = 1e9 * directSeconds / records;
    state.counters["ratio"] = tableSeconds / directSeconds;
    state.counters["overhead_ns_per_entry"] =
        1e9 * (tableSeconds - directSeconds) / records / kEntriesPerRecord;
}
BENCHMARK(BM_HistoryRecordsThroughTheTable)
    ->Arg(10000)
    ->Arg(100000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
