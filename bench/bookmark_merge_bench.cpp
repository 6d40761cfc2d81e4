// Bookmark merge through libdogear's C interface: both sides hold N bookmarks in N/10 folders,
// a few percent changed on each side (retitles, moves, deletions, additions). Reported per node
// and against a floor measured in the same run: a hash index of the same nodes, walked once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "dogear/dogear.h"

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

void BM_Merge(benchmark::State& state) {
    const Trees& trees = treesOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        init();
        addSide(DogearDestinationLocal, trees.local);
        addSide(DogearDestinationRemote, trees.remote);
        dogear_merge_result result = merge();
        benchmark::DoNotOptimize(result.root.children_count);
        free_merge_result(&result);
    }
    state.counters["nodes"] = static_cast<double>(nodeCount(trees));
}

// The least any merge must do: index every node of both sides by guid and visit each once.
void BM_Floor(benchmark::State& state) {
    const Trees& trees = treesOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::unordered_map<std::string, const Item*> index;
        for (const Side* side : {&trees.local, &trees.remote}) {
            for (const Item& item : side->items)
                index.emplace(item.guid, &item);
        }
        size_t parents = 0;
        for (const auto& [guid, item] : index)
            parents += index.count(item->parent);
        benchmark::DoNotOptimize(parents);
    }
}

BENCHMARK(BM_Merge)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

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
    if (!s.count("BM_Merge/10000") || !s.count("BM_Merge/100000") || !s.count("BM_Floor/100000")) return 0;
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
    return 0;
}
