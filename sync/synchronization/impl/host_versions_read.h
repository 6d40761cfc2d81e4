#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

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

private:
    std::unordered_map<std::string, std::optional<std::string>> read_;
};

}  // namespace com::kurno::sync::synchronization::impl
