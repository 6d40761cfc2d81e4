// The bookmark merge through the exported C table against the direct C++ call, measured in the
// same run on the same trees: both sides hold N bookmarks in N/10 folders, a few percent changed
// on each side since the last sync (retitles, moves, additions, deletions). The host's lists
// of bookmark handles are built once, before timing, as a host holds them; the entry reads the
// bookmarks where the lists hold them. Each iteration runs the merge once through the table and
// once directly (each result released inside its own time), and reports both processor times
// and their ratio; the table's result is checked against the direct one first.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/thread_clock.h"
#include "libkurnosync_api.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/folder_ids.h"
#include "sync/merge/bookmarks_merger.h"
#include "sync/platform/time.h"

namespace {

using namespace com::kurno::sync;
using data::entity::Bookmark;

constexpr int64_t kLastSyncMs = 5'000;
constexpr int64_t kUnchangedMs = 1'000;
constexpr int64_t kChangedMs = 6'000;
constexpr int64_t kNowMs = 10'000;

struct Side {
    std::vector<Bookmark> bookmarks;
    std::vector<std::string> deletions;
};

struct Trees {
    Side local;
    Side remote;
};

Bookmark folder(const std::string& uuid, const std::string& parent) {
    return Bookmark(uuid, "Folder " + uuid, "", std::nullopt, 1, kUnchangedMs, true, parent, 0);
}

Bookmark bookmark(const std::string& uuid, const std::string& parent, const std::string& title,
                  int64_t updatedAtMs) {
    return Bookmark(uuid, title, "https://example.org/" + uuid, std::nullopt, 1, updatedAtMs, false, parent,
                    0);
}

// Folders first, then the bookmarks spread over them; then each side edits about 4% of them.
Trees makeTrees(size_t count) {
    std::mt19937 random(42);
    const size_t folders = count / 10 + 1;
    std::vector<Bookmark> base;
    base.push_back(
        Bookmark(data::ROOT_FOLDER_UUID, "Root", "", std::nullopt, 1, kUnchangedMs, true, std::nullopt, 0));
    std::vector<std::string> folderUuids{data::ROOT_FOLDER_UUID};
    for (size_t i = 1; i < folders; ++i) {
        folderUuids.push_back("f" + std::to_string(i));
        base.push_back(folder(folderUuids.back(), folderUuids[random() % i]));
    }
    for (size_t i = 0; i < count; ++i) {
        base.push_back(bookmark("b" + std::to_string(i), folderUuids[random() % folders],
                                "Bookmark " + std::to_string(i), kUnchangedMs));
    }
    Trees trees;
    for (Side* side : {&trees.local, &trees.remote}) {
        const std::string prefix = side == &trees.local ? "l" : "r";
        std::vector<Bookmark> items = base;
        std::vector<bool> deleted(items.size(), false);
        for (size_t edit = 0; edit < count / 25; ++edit) {
            const size_t index = folders + random() % count;
            const Bookmark& item = items[index];
            switch (edit % 4) {
                case 0:
                    items[index] = bookmark(item.uuid(), *item.parentFolderUuid(), item.title() + " (edited)",
                                            kChangedMs);
                    break;
                case 1:
                    items[index] =
                        bookmark(item.uuid(), folderUuids[random() % folders], item.title(), kChangedMs);
                    break;
                case 2:
                    deleted[index] = true;
                    break;
                default:
                    items.push_back(
                        bookmark(prefix + std::to_string(edit), *item.parentFolderUuid(), "New", kChangedMs));
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            if (i < deleted.size() && deleted[i]) {
                side->deletions.push_back(items[i].uuid());
            } else {
                side->bookmarks.push_back(std::move(items[i]));
            }
        }
    }
    return trees;
}

const Trees& treesOf(size_t count) {
    static std::map<size_t, Trees> cache;
    auto found = cache.find(count);
    if (found == cache.end()) found = cache.emplace(count, makeTrees(count)).first;
    return found->second;
}

const libkurnosync_ExportedSymbols& api() {
    return *libkurnosync_symbols();
}

// A host's list of handles, built through the table's own constructors and list helpers.
class HostList {
public:
    HostList() : list_(api().root.com.kurno.sync.util.newList()) {}
    ~HostList() { api().DisposeStablePointer(list_.ref); }
    HostList(const HostList&) = delete;
    HostList& operator=(const HostList&) = delete;

    void addBookmark(const Bookmark& item) {
        const auto handle = api().root.com.kurno.sync.data.entity.Bookmark.create(
            item.uuid().c_str(), item.title().c_str(), item.url().c_str(), nullptr, item.createdAtMs(),
            item.updatedAtMs(), item.isFolder(),
            item.parentFolderUuid() ? item.parentFolderUuid()->c_str() : nullptr, item.order());
        add(handle.ref);
    }
    void addText(const std::string& text) {
        add(api().root.com.kurno.sync.util.stringToObject(text.c_str()).ref);
    }
    libkurnosync_kref_List ref() const { return {list_.ref}; }

private:
    void add(void* item) {
        api().root.com.kurno.sync.util.addToList(list_, {item});
        api().DisposeStablePointer(item);
    }
    libkurnosync_kref_MutableList list_;
};

struct HostSide {
    HostList bookmarks;
    HostList deletions;
    explicit HostSide(const Side& side) {
        for (const auto& item : side.bookmarks)
            bookmarks.addBookmark(item);
        for (const auto& uuid : side.deletions)
            deletions.addText(uuid);
    }
};

template <class Body>
double secondsFor(Body&& body) {
    const double start = threadSeconds();
    body();
    return threadSeconds() - start;
}

// Set when a size's merge through the table failed or differed: the program then fails.
bool resultsDiffer = false;

// Both results as text, once before timing: the table must merge to the direct call's result.
bool sameResult(const Trees& trees, const HostSide& local, const HostSide& remote,
                libkurnosync_kref_com_kurno_sync_merge_BookmarksMerger tableMerger) {
    const auto& merge = api().root.com.kurno.sync.merge;
    const auto fromTable =
        merge.BookmarksMerger.mergeBookmarks(tableMerger, local.bookmarks.ref(), local.deletions.ref(),
                                             remote.bookmarks.ref(), remote.deletions.ref(), kLastSyncMs);
    if (fromTable.ref == nullptr) return false;
    const char* text = merge.BookmarksMergeResult.toString(fromTable);
    const auto direct =
        merge::BookmarksMerger().mergeBookmarks(trees.local.bookmarks, trees.local.deletions,
                                                trees.remote.bookmarks, trees.remote.deletions, kLastSyncMs);
    const bool same = text != nullptr && direct->toString() == text;
    api().DisposeString(text);
    api().DisposeStablePointer(fromTable.ref);
    return same;
}

void BM_MergeThroughTheTable(benchmark::State& state) {
    const Trees& trees = treesOf(static_cast<size_t>(state.range(0)));
    const HostSide local(trees.local);
    const HostSide remote(trees.remote);
    const auto& merger = api().root.com.kurno.sync.merge.BookmarksMerger;
    const auto tableMerger = merger.create();
    const merge::BookmarksMerger directMerger;
    if (!sameResult(trees, local, remote, tableMerger)) {
        resultsDiffer = true;
        state.SkipWithError("the table's merge failed or differs from the direct call");
        api().DisposeStablePointer(tableMerger.ref);
        return;
    }
    double tableSeconds = 0;
    double directSeconds = 0;
    const auto throughTheTable = [&] {
        const auto result =
            merger.mergeBookmarks(tableMerger, local.bookmarks.ref(), local.deletions.ref(),
                                  remote.bookmarks.ref(), remote.deletions.ref(), kLastSyncMs);
        api().DisposeStablePointer(result.ref);
    };
    const auto direct = [&] {
        benchmark::DoNotOptimize(directMerger.mergeBookmarks(trees.local.bookmarks, trees.local.deletions,
                                                             trees.remote.bookmarks, trees.remote.deletions,
                                                             kLastSyncMs));
    };
    // Each goes first every other iteration, so that neither always finds the other's warm caches.
    bool tableFirst = true;
    for (auto _ : state) {
        if (tableFirst) tableSeconds += secondsFor(throughTheTable);
        directSeconds += secondsFor(direct);
        if (!tableFirst) tableSeconds += secondsFor(throughTheTable);
        tableFirst = !tableFirst;
    }
    api().DisposeStablePointer(tableMerger.ref);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["table_ms"] = 1e3 * tableSeconds / iterations;
    state.counters["direct_ms"] = 1e3 * directSeconds / iterations;
    state.counters["ratio"] = tableSeconds / directSeconds;
    state.counters["nodes"] =
        static_cast<double>(trees.local.bookmarks.size() + trees.remote.bookmarks.size());
}
BENCHMARK(BM_MergeThroughTheTable)->Arg(2'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Both merges read the same fixed clock on this thread, where every benchmark runs.
    platform::Time::instance()->setTimeSource([] { return kNowMs; });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return resultsDiffer ? 1 : 0;
}
