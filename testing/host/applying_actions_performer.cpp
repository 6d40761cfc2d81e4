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
