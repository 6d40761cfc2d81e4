#include "sync/merge/passwords/passwords_server_state_calculator.h"

#include "sync/data/model/ordered_map.h"

namespace com::kurno::sync::merge::passwords {

PasswordsServerStateCalculator::ServerState PasswordsServerStateCalculator::calculate(
    const std::vector<SyncItem>& snapshot, const std::vector<SyncItem>& pulledItems) const {
    util::OrderedMap<std::string, SyncItem> byUuid;
    for (const SyncItem& item : snapshot)
        byUuid.put(item.uuid(), item);
    for (const SyncItem& item : pulledItems) {
        if (!item.isDeleted()) byUuid.put(item.uuid(), item);
    }
    ServerState state;
    for (const SyncItem& item : pulledItems) {
        if (!item.isDeleted()) continue;
        byUuid.erase(item.uuid());
        state.remotelyDeletedUuids.push_back(item.uuid());
    }
    state.items.reserve(byUuid.size());
    for (const auto& [uuid, item] : byUuid)
        state.items.push_back(item);
    return state;
}

}  // namespace com::kurno::sync::merge::passwords
