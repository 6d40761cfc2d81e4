// The cost of one entry of the exported C table against a direct C++ call of the same target,
// measured in the same run: a record getter, and a text in and out. Each iteration times a
// batch of calls through the table and the same batch through C++, and reports the ratio and
// the nanoseconds each entry adds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "libkurnosync_api.h"
#include "sync/capi/frame/handle.h"
#include "sync/capi/frame/text_object.h"
#include "sync/data/entity/bookmark.h"

namespace {

using namespace com::kurno::sync;
using Clock = std::chrono::steady_clock;

constexpr int kBatch = 10000;

template <class Body>
double secondsFor(Body&& body) {
    const auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i)
        body(i);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void report(benchmark::State& state, double tableSeconds, double directSeconds) {
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["direct_ns"] = 1e9 * directSeconds / calls;
    state.counters["table_ns"] = 1e9 * tableSeconds / calls;
    state.counters["overhead_ns"] = 1e9 * (tableSeconds - directSeconds) / calls;
    state.counters["ratio"] = tableSeconds / directSeconds;
}

void BM_GetterThroughTheTable(benchmark::State& state) {
    const auto& bookmarkRecord = libkurnosync_symbols()->root.com.kurno.sync.data.entity.Bookmark;
    const auto bookmark =
        bookmarkRecord.create("uuid", "title", "https://example.org", nullptr, 1, 2, false, nullptr, 7);
    const auto direct = std::dynamic_pointer_cast<const data::entity::Bookmark>(capi::objectOf(bookmark.ref));
    double tableSeconds = 0;
    double directSeconds = 0;
    for (auto _ : state) {
        tableSeconds +=
            secondsFor([&](int) { benchmark::DoNotOptimize(bookmarkRecord.get_order(bookmark)); });
        directSeconds += secondsFor([&](int) {
            // What a C++ caller holding the shared object does: the same checked view, then the getter.
            const auto& object = capi::objectOf(bookmark.ref);
            benchmark::DoNotOptimize(dynamic_cast<const data::entity::Bookmark&>(*object).order());
        });
    }
    benchmark::DoNotOptimize(direct);
    libkurnosync_symbols()->DisposeStablePointer(bookmark.ref);
    report(state, tableSeconds, directSeconds);
}
BENCHMARK(BM_GetterThroughTheTable)->UseRealTime();

void BM_TextInAndOutThroughTheTable(benchmark::State& state) {
    const auto* table = libkurnosync_symbols();
    const auto& util = table->root.com.kurno.sync.util;
    const char* text = "https://www.example.org/articles/1234?ref=bench";
    double tableSeconds = 0;
    double directSeconds = 0;
    for (auto _ : state) {
        tableSeconds += secondsFor([&](int) {
            const auto object = util.stringToObject(text);
            const char* back = util.objectToString(object);
            benchmark::DoNotOptimize(back);
            table->DisposeString(back);
            table->DisposeStablePointer(object.ref);
        });
        directSeconds += secondsFor([&](int) {
            const auto object = std::make_shared<const capi::TextObject>(std::string(text));
            std::string back = object->toString();
            benchmark::DoNotOptimize(back.data());
        });
    }
    report(state, tableSeconds, directSeconds);
}
BENCHMARK(BM_TextInAndOutThroughTheTable)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
