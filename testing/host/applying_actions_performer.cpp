#include "testing/host/applying_actions_performer.h"

#include <algorithm>
#include <string>

namespace kurno::testing {

using namespace com::kurno::sync::data::synchronization;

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

// Applies one action to a list whose items are identified by `key`.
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

template <class Item, class Action, class Key>
void applyAll(std::vector<Item>& items, const std::vector<Action>& actions, Key key) {
    for (const Action& action : actions) {
        applyOne(items, action, key);
    }
}

// A browser's tree holds a folder's children by the folder itself, not by its id: when the
// folder's id changes they stay inside it, so here they follow the new id.
void moveChildrenToNewId(std::vector<com::kurno::sync::data::entity::Bookmark>& bookmarks,
                         const BookmarkSyncAction& action) {
    using com::kurno::sync::data::entity::Bookmark;
    if (action.actionType() != ActionType::CHANGE_UUID || !action.item()) return;
    for (Bookmark& child : bookmarks) {
        if (child.parentFolderUuid() != action.uuid()) continue;
        child = Bookmark(child.uuid(), child.title(), child.url(), child.iconUrl(), child.createdAtMs(),
                         child.updatedAtMs(), child.isFolder(), action.item()->uuid(), child.order());
    }
}

}  // namespace

bool ApplyingActionsPerformer::accept() {
    ++appliedCalls;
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
    for (const BookmarkSyncAction& action : actions) {
        moveChildrenToNewId(data_.bookmarks, action);
        applyOne(data_.bookmarks, action, ByUuid{});
    }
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
