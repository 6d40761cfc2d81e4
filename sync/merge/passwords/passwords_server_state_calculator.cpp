#include "sync/merge/passwords/passwords_server_state_calculator.h"

#include "sync/data/model/ordered_map.h"

namespace com::kurno::sync::merge::passwords {

PasswordsServerStateCalculator::ServerState PasswordsServerStateCalculator::calculate(
    const std::vector<SyncItem>& snapshot, const std::vector<SyncItem>& pulledItems) const {
    util::OrderedMap<std::string, SyncItem> byUuid;
    for (const SyncItem& item : snapshot)
        byUuid.put(item.uuid(), item);
    // The server's log is replayed in its order: a password deleted on one device and pushed
    // again by another that had changed it comes in one pull as a deletion followed by the item,
    // and the item is what the server holds. Taking such a uuid as deleted would delete it on this
    // device while the server keeps it, and nothing would bring it back.
    for (const SyncItem& item : pulledItems) {
        if (item.isDeleted()) {
            byUuid.erase(item.uuid());
        } else {
            byUuid.put(item.uuid(), item);
        }
    }
    ServerState state;
    for (const SyncItem& item : pulledItems)
        if (item.isDeleted() && !byUuid.contains(item.uuid()))
            state.remotelyDeletedUuids.push_back(item.uuid());
    state.items.reserve(byUuid.size());
    for (const auto& [uuid, item] : byUuid)
        state.items.push_back(item);
    return state;
}

}  // namespace com::kurno::sync::merge::passwords
