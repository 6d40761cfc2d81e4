/*
 * Builds reproducible pairs of sides for merge tests. makeBase lays out a synced tree under one
 * top-level folder below the menu, then one SideEditor per side applies random retitles, moves,
 * subtree removals and additions to its own copy. Both editors draw from one generator, local
 * first, so a seed fixes the whole pair. An editor keys items by guid, keeps a child set per
 * parent and the creation order, and state() emits surviving items in that order with the
 * deletions.
 */
#include "dogear/testing/random_trees.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace kurno::dogear::testing {
namespace {

constexpr const char* kTopFolder = "top";
// Above any age touch assigns (at most 999), so every changed item is younger than every synced
// one.
constexpr int64_t kSyncedAge = 1'000'000;

class SideEditor {
public:
    // The menu guid also becomes a key of children_, because the top folder's parent is the menu.
    SideEditor(std::vector<TestItem> items, std::string prefix, std::mt19937& random)
        : prefix_(std::move(prefix)), random_(random) {
        for (auto& item : items) {
            order_.push_back(item.guid);
            if (item.isFolder) folders_.push_back(item.guid);
            children_[item.parentGuid].insert(item.guid);
            items_.emplace(item.guid, std::move(item));
        }
    }

    void edit(size_t count, const RandomTreeOptions& options) {
        for (size_t i = 0; i < count; ++i) {
            // Four kinds with equal odds; an edit whose pick fails changes nothing.
            switch (random_() % 4) {
                case 0:
                    retitle();
                    break;
                case 1:
                    move();
                    break;
                case 2:
                    removeSubtree(options.listDescendantDeletions);
                    break;
                default:
                    add();
                    break;
            }
        }
    }

    SideState state() const {
        SideState side;
        for (const auto& guid : order_) {
            // order_ keeps guids of removed items, so those are skipped here.
            if (auto found = items_.find(guid); found != items_.end()) side.items.push_back(found->second);
        }
        side.deletions = deletions_;
        return side;
    }

private:
    // Rejection sampling over everything ever created keeps each pick cheap on large trees.
    std::string pickItem(bool folderOnly) {
        // Pools never shrink, so removed guids are retried, up to 64 times; an empty string means
        // none was found. Both pools hold the top folder from the base, so neither is ever empty.
        for (int attempt = 0; attempt < 64; ++attempt) {
            const auto& pool = folderOnly ? folders_ : order_;
            const std::string& guid = pool[random_() % pool.size()];
            // Excluding the top folder means it is never retitled, moved or removed.
            if (guid != kTopFolder && items_.count(guid) != 0) return guid;
        }
        return {};
    }

    std::string pickFolder() {
        const std::string folder = pickItem(true);
        return folder.empty() ? kTopFolder : folder;
    }

    void touch(TestItem& item) {
        item.needsMerge = true;
        item.age = static_cast<int64_t>(random_() % 1000);
    }

    void retitle() {
        const std::string guid = pickItem(false);
        if (guid.empty()) return;
        auto& item = items_.at(guid);
        item.title = "t" + std::to_string(random_() % 50);
        touch(item);
    }

    bool isInside(const std::string& guid, const std::string& ancestor) const {
        // The walk ends at a guid not in items_, such as the menu above the top folder; a guid
        // counts as inside itself.
        for (std::string current = guid; items_.count(current) != 0;
             current = items_.at(current).parentGuid) {
            if (current == ancestor) return true;
        }
        return false;
    }

    void move() {
        const std::string guid = pickItem(false);
        const std::string target = pickFolder();
        // Refusing a target inside the moved item, or the item itself, keeps the tree acyclic.
        if (guid.empty() || isInside(target, guid)) return;
        auto& item = items_.at(guid);
        children_[item.parentGuid].erase(guid);
        children_[target].insert(guid);
        item.parentGuid = target;
        touch(item);
    }

    void removeSubtree(bool listDescendants) {
        const std::string guid = pickItem(false);
        if (guid.empty()) return;
        std::vector<std::string> doomed{guid};
        // Index-based breadth-first walk, because doomed grows while it is read.
        for (size_t next = 0; next < doomed.size(); ++next) {
            for (const auto& child : children_[doomed[next]])
                doomed.push_back(child);
        }
        for (const auto& each : doomed) {
            // The picked root is always listed; its descendants only when the option asks.
            if (each == guid || listDescendants) deletions_.push_back(each);
        }
        // Detach from the parent's child set before the items go, or later removals would walk a
        // stale child.
        children_[items_.at(guid).parentGuid].erase(guid);
        for (const auto& each : doomed)
            items_.erase(each);
    }

    void add() {
        // Titles and urls come from a small pool, so both sides sometimes create the same item.
        TestItem item;
        item.guid = prefix_ + std::to_string(next_++);
        // Half of all new items land directly in the top folder.
        item.parentGuid = random_() % 2 == 0 ? std::string(kTopFolder) : pickFolder();
        item.isFolder = random_() % 4 == 0;
        item.title = "n" + std::to_string(random_() % 6);
        if (!item.isFolder) item.url = "https://new/" + std::to_string(random_() % 3);
        touch(item);
        order_.push_back(item.guid);
        if (item.isFolder) folders_.push_back(item.guid);
        children_[item.parentGuid].insert(item.guid);
        items_.emplace(item.guid, item);
    }

    std::string prefix_;
    std::mt19937& random_;
    std::map<std::string, TestItem> items_;
    std::vector<std::string> order_;
    std::vector<std::string> folders_;
    std::map<std::string, std::set<std::string>> children_;
    std::vector<std::string> deletions_;
    size_t next_ = 0;
};

std::vector<TestItem> makeBase(size_t count, std::mt19937& random) {
    std::vector<TestItem> items{
        TestItem{kTopFolder, DOGEAR_MENU_GUID, true, "Top", std::nullopt, kSyncedAge, false}};
    std::vector<std::string> folders{kTopFolder};
    for (size_t i = 0; i < count; ++i) {
        TestItem item;
        item.guid = "b" + std::to_string(i);
        // Parents are drawn from folders made so far, so each parent precedes its children; one
        // item in five is a folder.
        item.parentGuid = folders[random() % folders.size()];
        item.isFolder = random() % 5 == 0;
        item.title = "t" + std::to_string(random() % 50);
        if (!item.isFolder) item.url = "https://base/" + std::to_string(i);
        item.age = kSyncedAge;
        if (item.isFolder) folders.push_back(item.guid);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

RandomScenario makeRandomScenario(uint32_t seed, const RandomTreeOptions& options) {
    std::mt19937 random(seed);
    const auto base = makeBase(options.baseItems, random);
    // With the defaults, 200 × 0.05 = 10, plus 1 gives 11 edits per side; a rate of 0 still gives
    // one.
    const auto edits = static_cast<size_t>(static_cast<double>(options.baseItems) * options.changeRate) + 1;
    // Prefixes "l" and "r" keep new guids distinct between sides; the local side must edit first
    // to reproduce a seed.
    SideEditor local(base, "l", random);
    local.edit(edits, options);
    SideEditor remote(base, "r", random);
    remote.edit(edits, options);
    return RandomScenario{local.state(), remote.state()};
}

}  // namespace kurno::dogear::testing
