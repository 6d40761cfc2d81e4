#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sync/client/log.h"

namespace com::kurno::sync::synchronization::impl {

// The host's version of each item a run's actions change, as the run read it before its merge.
// The user may change such an item while the run merges; an action decided from the version read
// must not overwrite that change. Read again right before the apply, an item that no longer
// holds the version read keeps the user's change and is left out of the apply: the next run
// merges it with the server's version as any other change.
class HostVersionsRead {
public:
    // version: the item's payload as read, none when the host did not hold it. A later note of
    // the same uuid replaces an earlier one.
    void note(const std::string& uuid, std::optional<std::string> version) {
        read_.insert_or_assign(uuid, std::move(version));
    }
    bool isNoted(const std::string& uuid) const { return read_.contains(uuid); }
    bool empty() const { return read_.empty(); }
    void clear() noexcept { read_.clear(); }

    // The noted uuids whose version the host no longer holds; `now` holds the host's current
    // payload of every noted uuid it still holds.
    std::unordered_set<std::string> changedSince(
        const std::unordered_map<std::string, std::string>& now) const {
        std::unordered_set<std::string> changed;
        for (const auto& [uuid, version] : read_) {
            const auto current = now.find(uuid);
            const bool holdsNow = current != now.end();
            if (holdsNow != version.has_value() || (holdsNow && current->second != *version))
                changed.insert(uuid);
        }
        return changed;
    }

    // The actions but those on items changed since the read (`now` as for `changedSince`);
    // `takesAlong(action, leftOut)` adds to `leftOut` what an action left out takes with it.
    // How many items wait for the next run is logged.
    template <class Action, class TakesAlong>
    std::vector<Action> actionsOnItemsAsRead(const std::vector<Action>& actions,
                                             const std::unordered_map<std::string, std::string>& now,
                                             std::string_view items, TakesAlong&& takesAlong) const {
        std::unordered_set<std::string> leftOut = changedSince(now);
        if (leftOut.empty()) return actions;
        const size_t changed = leftOut.size();
        std::vector<Action> kept;
        for (const Action& action : actions) {
            if (!leftOut.contains(action.uuid()))
                kept.push_back(action);
            else
                takesAlong(action, leftOut);
        }
        client::logInfo(std::string(items) +
                        " changed on the client during the merge wait for the next run: " +
                        std::to_string(changed) + ".");
        return kept;
    }

private:
    std::unordered_map<std::string, std::optional<std::string>> read_;
};

}  // namespace com::kurno::sync::synchronization::impl
