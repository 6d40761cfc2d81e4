// Bookmark merge through libdogear's C interface: both sides hold N bookmarks in N/10 folders,
// a few percent changed on each side (retitles, moves, deletions, additions). Reported per node
// (the nodes of both sides), from the first item added to the result freed, and against a floor
// measured in the same run: a flat open-addressing table of the same guids, built and walked
// once. Also reported: the peak heap of one merge per input node (every allocation of the
// process is counted, see below), and a shape that once took quadratic time.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dogear/dogear.h"

// Heap accounting: this program replaces the C allocation functions (glibc lets a program do
// so) and forwards them to glibc's own, keeping the live and the peak number of bytes.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* memory);
}

namespace {

size_t liveBytes = 0;
size_t peakBytes = 0;
size_t allocations = 0;

void counted(void* memory) {
    if (memory != nullptr) {
        ++allocations;
        liveBytes += malloc_usable_size(memory);
        peakBytes = std::max(peakBytes, liveBytes);
    }
}

void uncounted(void* memory) {
    if (memory != nullptr) {
        liveBytes -= std::min(liveBytes, malloc_usable_size(memory));
    }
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
// A moved block briefly exists twice: counted as such.
void* realloc(void* memory, size_t size) {
    const size_t before = memory == nullptr ? 0 : malloc_usable_size(memory);
    void* moved = __libc_realloc(memory, size);
    if (moved != nullptr) {
        ++allocations;
        liveBytes += malloc_usable_size(moved);
        peakBytes = std::max(peakBytes, liveBytes);
        liveBytes -= std::min(liveBytes, before);
    }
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

struct Item {
    std::string guid;
    std::string parent;
    std::string title;
    std::string url;  // empty for a folder
    int64_t age;
    bool changed;
};

struct Side {
    std::vector<Item> items;
    std::vector<std::string> deletions;
};

struct Trees {
    Side local;
    Side remote;
};

// Folders first, then bookmarks spread over them; then each side edits about 4% of the items.
Trees makeTrees(size_t bookmarks) {
    std::mt19937 random(42);
    const size_t folders = bookmarks / 10 + 1;
    std::vector<Item> base;
    base.push_back({"top", DOGEAR_MENU_GUID, "Top", "", 1'000'000, false});
    for (size_t i = 1; i < folders; ++i) {
        base.push_back({"f" + std::to_string(i), base[random() % i].guid, "Folder " + std::to_string(i), "",
                        1'000'000, false});
    }
    for (size_t i = 0; i < bookmarks; ++i) {
        base.push_back({"b" + std::to_string(i), base[random() % folders].guid,
                        "Bookmark " + std::to_string(i), "https://example.org/" + std::to_string(i),
                        1'000'000, false});
    }
    Trees trees{{base, {}}, {base, {}}};
    for (Side* side : {&trees.local, &trees.remote}) {
        const std::string prefix = side == &trees.local ? "l" : "r";
        std::vector<bool> deleted(base.size(), false);
        for (size_t edit = 0; edit < bookmarks / 25; ++edit) {
            const size_t index = folders + random() % bookmarks;
            Item& item = side->items[index];
            switch (edit % 4) {
                case 0:
                    item.title += " (edited)";
                    break;
                case 1:
                    item.parent = base[random() % folders].guid;
                    break;
                case 2:
                    deleted[index] = true;
                    break;
                default:
                    side->items.push_back({prefix + std::to_string(edit), item.parent, "New",
                                           "https://new/" + prefix, 10, true});
                    continue;
            }
            item.changed = true;
            item.age = 10;
        }
        std::vector<Item> kept;
        for (size_t i = 0; i < side->items.size(); ++i) {
            if (i < deleted.size() && deleted[i] && !side->items[i].changed) continue;
            if (i < deleted.size() && deleted[i]) {
                side->deletions.push_back(side->items[i].guid);
                continue;
            }
            kept.push_back(std::move(side->items[i]));
        }
        side->items = std::move(kept);
    }
    return trees;
}

const Trees& treesOf(size_t bookmarks) {
    static std::map<size_t, Trees> cache;
    auto found = cache.find(bookmarks);
    if (found == cache.end()) found = cache.emplace(bookmarks, makeTrees(bookmarks)).first;
    return found->second;
}

size_t nodeCount(const Trees& trees) {
    return trees.local.items.size() + trees.remote.items.size();
}

void addSide(dogear_destination destination, const Side& side) {
    for (const Item& item : side.items) {
        if (item.url.empty()) {
            add_folder(destination, item.guid.c_str(), item.parent.c_str(), item.title.c_str(), item.age,
                       item.changed);
        } else {
            add_bookmark(destination, item.guid.c_str(), item.parent.c_str(), item.title.c_str(),
                         item.url.c_str(), item.age, item.changed);
        }
    }
    for (const auto& guid : side.deletions)
        add_deletion(destination, guid.c_str());
}

void mergeOnce(const Trees& trees) {
    init();
    addSide(DogearDestinationLocal, trees.local);
    addSide(DogearDestinationRemote, trees.remote);
    dogear_merge_result result = merge();
    benchmark::DoNotOptimize(result.root.children_count);
    free_merge_result(&result);
}

void BM_Merge(benchmark::State& state) {
    const Trees& trees = treesOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        mergeOnce(trees);
    state.counters["nodes"] = static_cast<double>(nodeCount(trees));
}

// The least any merge must do: number every guid of both sides in a flat open-addressing table
// and look every item's parent up once. A node-based hash map would measure the machine's
// memory allocator rather than the merge.
class FlatGuidIndex {
public:
    // Sized once for the larger side at a load of at most one half: most guids are on both.
    explicit FlatGuidIndex(size_t expected) {
        size_t capacity = 16;
        while (capacity < expected * 2)
            capacity *= 2;
        slots_.assign(capacity, Slot{0, 0});
        mask_ = capacity - 1;
        guids_.reserve(expected);
    }
    void add(const std::string& guid) {
        const auto hash = static_cast<uint32_t>(hashOf(guid));
        size_t at = hash & mask_;
        for (; slots_[at].idPlusOne != 0; at = (at + 1) & mask_) {
            if (slots_[at].hash == hash && *guids_[slots_[at].idPlusOne - 1] == guid) return;
        }
        guids_.push_back(&guid);
        slots_[at] = Slot{hash, static_cast<uint32_t>(guids_.size())};
    }
    bool contains(const std::string& guid) const {
        const auto hash = static_cast<uint32_t>(hashOf(guid));
        for (size_t at = hash & mask_; slots_[at].idPlusOne != 0; at = (at + 1) & mask_) {
            if (slots_[at].hash == hash && *guids_[slots_[at].idPlusOne - 1] == guid) return true;
        }
        return false;
    }

private:
    struct Slot {
        uint32_t hash;
        uint32_t idPlusOne;
    };
    // Eight bytes at a time, each word folded in by a multiply and a shift.
    static uint64_t hashOf(const std::string& text) {
        const auto fold = [](uint64_t hash, uint64_t word) {
            hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
            return hash ^ (hash >> 32);
        };
        uint64_t hash = 0xcbf29ce484222325ull ^ text.size();
        size_t at = 0;
        for (; at + 8 <= text.size(); at += 8) {
            uint64_t word;
            std::memcpy(&word, text.data() + at, 8);
            hash = fold(hash, word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, text.data() + at, text.size() - at);
        return fold(fold(hash, tail), 0xbf58476d1ce4e5b9ull);
    }
    std::vector<Slot> slots_;
    size_t mask_;
    std::vector<const std::string*> guids_;
};

void BM_Floor(benchmark::State& state) {
    const Trees& trees = treesOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        FlatGuidIndex index(std::max(trees.local.items.size(), trees.remote.items.size()));
        for (const Side* side : {&trees.local, &trees.remote}) {
            for (const Item& item : side->items)
                index.add(item.guid);
        }
        size_t parents = 0;
        for (const Side* side : {&trees.local, &trees.remote}) {
            for (const Item& item : side->items)
                parents += index.contains(item.parent);
        }
        benchmark::DoNotOptimize(parents);
    }
}

// A deep chain of folders that the local side deleted, with n changed bookmarks at its bottom on
// the server: each surviving bookmark moves up past every deleted folder.
Trees makeDeletedChain(size_t depth) {
    Trees trees;
    trees.remote.items.push_back({"top", DOGEAR_MENU_GUID, "Top", "", 1'000'000, false});
    std::string parent = "top";
    for (size_t i = 0; i < depth; ++i) {
        const std::string guid = "c" + std::to_string(i);
        trees.remote.items.push_back({guid, parent, "Chain", "", 1'000'000, false});
        parent = guid;
    }
    for (size_t i = 0; i < depth; ++i) {
        trees.remote.items.push_back(
            {"m" + std::to_string(i), parent, "Mark", "https://example.org/" + std::to_string(i), 10, true});
    }
    trees.local.items.push_back(trees.remote.items.front());
    trees.local.deletions.push_back("c0");
    return trees;
}

const Trees& deletedChainOf(size_t depth) {
    static std::map<size_t, Trees> cache;
    auto found = cache.find(depth);
    if (found == cache.end()) found = cache.emplace(depth, makeDeletedChain(depth)).first;
    return found->second;
}

void BM_DeletedChain(benchmark::State& state) {
    const Trees& trees = deletedChainOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        mergeOnce(trees);
}

struct HeapUse {
    size_t peakBytes;
    size_t allocations;
};

// The most heap one merge holds at once, above what was live before it started, and how many
// blocks it takes.
HeapUse heapOfOneMerge(const Trees& trees) {
    const size_t before = liveBytes;
    const size_t allocationsBefore = allocations;
    peakBytes = liveBytes;
    mergeOnce(trees);
    return HeapUse{peakBytes - before, allocations - allocationsBefore};
}

BENCHMARK(BM_Merge)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeletedChain)->Arg(2'000)->Arg(4'000)->Arg(8'000)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of every benchmark for the summary: the median when the run
// is repeated, else the one run.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string key = run.run_name.function_name + "/" + run.run_name.args;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.iterations > 0 &&
                (median || (run.run_type == Run::RT_Iteration && !fromMedian.count(key)))) {
                seconds[key] = run.real_accumulated_time / static_cast<double>(run.iterations);
                if (median) fromMedian.insert(key);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
    std::set<std::string> fromMedian;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& s = reporter.seconds;
    if (s.count("BM_Merge/10000") && s.count("BM_Merge/100000") && s.count("BM_Floor/10000") &&
        s.count("BM_Floor/100000")) {
        const double small = s.at("BM_Merge/10000"), large = s.at("BM_Merge/100000");
        const double perNodeSmall = small / static_cast<double>(nodeCount(treesOf(10'000))) * 1e9;
        const double perNodeLarge = large / static_cast<double>(nodeCount(treesOf(100'000))) * 1e9;
        std::printf("merge per node: %.1f ns at 10k, %.1f ns at 100k\n", perNodeSmall, perNodeLarge);
        std::printf("scaling 10k -> 100k: %.2fx (linear stays at or below 12x)\n", large / small);
        const double floorScaling = s.at("BM_Floor/100000") / s.at("BM_Floor/10000");
        std::printf("floor scaling 10k -> 100k: %.2fx (the machine's own cost of ten times the nodes)\n",
                    floorScaling);
        std::printf("against the floor: %.1fx at 10k, %.1fx at 100k\n", small / s.at("BM_Floor/10000"),
                    large / s.at("BM_Floor/100000"));
    }
    if (s.count("BM_DeletedChain/2000") && s.count("BM_DeletedChain/4000") &&
        s.count("BM_DeletedChain/8000")) {
        std::printf(
            "deleted chain: %.2f, %.2f, %.2f ms at 2k, 4k, 8k; doubling costs %.2fx, %.2fx "
            "(linear stays near 2x)\n",
            s.at("BM_DeletedChain/2000") * 1e3, s.at("BM_DeletedChain/4000") * 1e3,
            s.at("BM_DeletedChain/8000") * 1e3, s.at("BM_DeletedChain/4000") / s.at("BM_DeletedChain/2000"),
            s.at("BM_DeletedChain/8000") / s.at("BM_DeletedChain/4000"));
    }
    if (s.count("BM_Merge/100000")) {
        const Trees& trees = treesOf(100'000);
        const HeapUse heap = heapOfOneMerge(trees);
        const auto nodes = static_cast<double>(nodeCount(trees));
        std::printf(
            "peak heap of one merge at 100k: %.1f MB, %.0f bytes per input node; %zu allocations, "
            "%.3f per input node\n",
            static_cast<double>(heap.peakBytes) / 1e6, static_cast<double>(heap.peakBytes) / nodes,
            heap.allocations, static_cast<double>(heap.allocations) / nodes);
    }
    return 0;
}
