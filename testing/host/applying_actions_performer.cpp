#include "testing/host/applying_actions_performer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace kurno::testing {

using namespace com::kurno::sync::data::synchronization;
using com::kurno::sync::data::entity::Bookmark;

namespace {

struct ByUuid {
    template <class Item>
    const std::string& operator()(const Item& item) const {
        return item.uuid();
    }
};

struct ByHost {
    template <class Item>
    const std::string& operator()(const Item& item) const {
        return item.host();
    }
};

// A host's list indexed by key for one apply call, so that an action costs what a browser's own
// lookup costs and a benchmark measures the library, not this fake. An action finds the first
// item held under its key, as a scan from the front would; removed items are only marked, and
// the list is compacted once at the end in its order. Bookmarks are also indexed by folder, for
// the children that follow their folder to a new id.
template <class Item, class Key>
class IndexedItems {
public:
    static constexpr bool kHasFolders = std::is_same_v<Item, Bookmark>;

    IndexedItems(std::vector<Item>& items, Key key)
        : items_(items), key_(key), removed_(items.size(), false) {
        for (size_t position = 0; position < items_.size(); ++position)
            index(position);
    }

    template <class Action>
    void apply(const Action& action) {
        const std::optional<size_t> held = firstHeld(action.uuid());
        switch (action.actionType()) {
            case ActionType::DELETE:
                if (held) remove(*held);
                return;
            case ActionType::REPLACE:
            case ActionType::CHANGE_UUID:
                if (!action.item()) return;
                if (held) {
                    replace(*held, *action.item());
                } else {
                    append(*action.item());
                }
                return;
        }
    }

    // A browser's tree holds a folder's children by the folder itself, not by its id: when the
    // folder's id changes they stay inside it, so here they follow the new id.
    void moveChildrenToNewId(const BookmarkSyncAction& action) requires kHasFolders {
        if (action.actionType() != ActionType::CHANGE_UUID || !action.item()) return;
        const auto children = byFolder_.find(action.uuid());
        if (children == byFolder_.end()) return;
        const std::vector<size_t> positions(children->second.begin(), children->second.end());
        for (const size_t position : positions) {
            const Bookmark& child = items_[position];
            replace(position,
                    Bookmark(child.uuid(), child.title(), child.url(), child.iconUrl(), child.createdAtMs(),
                             child.updatedAtMs(), child.isFolder(), action.item()->uuid(), child.order()));
        }
    }

    // Drops the removed items, keeping the order of the others.
    void compact() {
        size_t kept = 0;
        for (size_t position = 0; position < items_.size(); ++position) {
            if (removed_[position]) continue;
            if (kept != position) items_[kept] = std::move(items_[position]);
            ++kept;
        }
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
    }

private:
    std::optional<size_t> firstHeld(const std::string& key) const {
        const auto found = byKey_.find(key);
        if (found == byKey_.end() || found->second.empty()) return std::nullopt;
        return found->second.front();
    }

    void index(size_t position) {
        std::vector<size_t>& positions = byKey_[key_(items_[position])];
        positions.insert(std::upper_bound(positions.begin(), positions.end(), position), position);
        if constexpr (kHasFolders) {
            if (const auto& folder = items_[position].parentFolderUuid()) byFolder_[*folder].insert(position);
        }
    }

    void unindex(size_t position) {
        std::vector<size_t>& positions = byKey_[key_(items_[position])];
        positions.erase(std::lower_bound(positions.begin(), positions.end(), position));
        if constexpr (kHasFolders) {
            if (const auto& folder = items_[position].parentFolderUuid()) byFolder_[*folder].erase(position);
        }
    }

    void remove(size_t position) {
        unindex(position);
        removed_[position] = true;
    }

    void replace(size_t position, Item item) {
        unindex(position);
        items_[position] = std::move(item);
        index(position);
    }

    void append(Item item) {
        items_.push_back(std::move(item));
        removed_.push_back(false);
        index(items_.size() - 1);
    }

    std::vector<Item>& items_;
    Key key_;
    std::vector<bool> removed_;
    std::unordered_map<std::string, std::vector<size_t>> byKey_;
    std::unordered_map<std::string, std::unordered_set<size_t>> byFolder_;
};

// Applies one action by a scan from the front: cheaper than an index for a few actions.
template <class Item, class Action, class Key>
void applyOne(std::vector<Item>& items, const Action& action, Key key) {
    const auto held = std::find_if(items.begin(), items.end(),
                                   [&](const Item& item) { return key(item) == action.uuid(); });
    switch (action.actionType()) {
        case ActionType::DELETE:
            if (held != items.end()) items.erase(held);
            return;
        case ActionType::REPLACE:
        case ActionType::CHANGE_UUID:
            if (!action.item()) return;
            if (held != items.end()) {
                *held = *action.item();
            } else {
                items.push_back(*action.item());
            }
            return;
    }
}

void moveChildrenToNewId(std::vector<Bookmark>& bookmarks, const BookmarkSyncAction& action) {
    if (action.actionType() != ActionType::CHANGE_UUID || !action.item()) return;
    for (Bookmark& child : bookmarks) {
        if (child.parentFolderUuid() != action.uuid()) continue;
        child = Bookmark(child.uuid(), child.title(), child.url(), child.iconUrl(), child.createdAtMs(),
                         child.updatedAtMs(), child.isFolder(), action.item()->uuid(), child.order());
    }
}

// Below this many actions a scan per action costs less than indexing the whole list.
constexpr size_t kIndexedFrom = 32;

template <class Item, class Action, class Key>
void applyAll(std::vector<Item>& items, const std::vector<Action>& actions, Key key) {
    if (actions.size() < kIndexedFrom) {
        for (const Action& action : actions) {
            if constexpr (std::is_same_v<Item, Bookmark>) moveChildrenToNewId(items, action);
            applyOne(items, action, key);
        }
        return;
    }
    IndexedItems<Item, Key> indexed(items, key);
    for (const Action& action : actions) {
        if constexpr (IndexedItems<Item, Key>::kHasFolders) indexed.moveChildrenToNewId(action);
        indexed.apply(action);
    }
    indexed.compact();
}

}  // namespace

bool ApplyingActionsPerformer::accept() {
    ++appliedCalls;
    if (whileApplying) whileApplying();
    return !refuseAll;
}

bool ApplyingActionsPerformer::applyAllowedHttpWebsitesActions(
    std::vector<AllowedHttpWebsiteSyncAction> actions) {
    if (!accept()) return false;
    applyAll(data_.allowedHttpWebsites, actions, ByHost{});
    return true;
}

bool ApplyingActionsPerformer::applyAllowedPopupWebsitesActions(
    std::vector<AllowedPopupWebsiteSyncAction> actions) {
    if (!accept()) return false;
    applyAll(data_.allowedPopupWebsites, actions, ByHost{});
    return true;
}

bool ApplyingActionsPerformer::applyBookmarkActions(std::vector<BookmarkSyncAction> actions) {
    if (!accept()) return false;
    applyAll(data_.bookmarks, actions, ByUuid{});
    return true;
}

bool ApplyingActionsPerformer::applyHistoryActions(std::vector<HistorySyncAction> actions) {
    if (!accept()) return false;
    applyAll(data_.history, actions, ByUuid{});
    return true;
}

bool ApplyingActionsPerformer::applyPasswordActions(std::vector<PasswordSyncAction> actions) {
    if (!accept()) return false;
    applyAll(data_.passwords, actions, ByUuid{});
    return true;
}

}  // namespace kurno::testing
