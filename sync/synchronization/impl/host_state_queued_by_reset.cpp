/*
 * Keeps, for one entity kind, a record in the SDK settings of the host data that a reset queued,
 * and uses it in the run after the reset to tell the user's changes from that data. record builds
 * the record from the outbox before and after the reset. withoutVersionsOfUserChanges drops the
 * pulled items of each user change. reportedByHost takes one uuid out of the stored record. forget
 * deletes the record. The cached flag mayHoldRecord_ lets a run that found no record skip the
 * write in forget.
 */
#include "sync/synchronization/impl/host_state_queued_by_reset.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "sync/synchronization/impl/item_states.h"

namespace com::kurno::sync::synchronization::impl {

namespace {

using sync::data::synchronization::SyncItem;

// The uuids of the client items that differ from the host's data the reset queued under them.
std::unordered_set<std::string> uuidsOfUserChanges(const std::vector<SyncItem>& client,
                                                   const std::vector<SyncItem>& hostState) {
    // For a uuid queued more than once, only its last queued row is compared.
    const auto hostStateByUuid = lastByUuid(hostState);
    std::unordered_set<std::string> changed;
    for (const auto& item : client) {
        const auto queued = hostStateByUuid.find(item.uuid());
        // A client uuid missing from the record, or one whose state differs, counts as a user
        // change. For example, a record holding X with payload "a" and a client row X with payload
        // "b" marks X; for two deletions the payloads are not compared.
        if (queued == hostStateByUuid.end() || !sameState(*queued->second, item)) changed.insert(item.uuid());
    }
    return changed;
}

}  // namespace

void HostStateQueuedByReset::record(const std::vector<SyncItem>& queuedBefore, bool ranSinceImport,
                                    const std::vector<SyncItem>& queuedAfter) const {
    std::unordered_set<std::string> userChanges;
    // With an earlier reset's record, only the rows that differ from it are user changes. Without
    // one, a completed run makes every earlier row a user change. Otherwise none of the rows is.
    if (const auto earlier = sdkSettings_->hostStateQueuedByReset(entity_)) {
        userChanges = uuidsOfUserChanges(queuedBefore, *earlier);
    } else if (ranSinceImport) {
        for (const auto& item : queuedBefore)
            userChanges.insert(item.uuid());
    }
    std::vector<SyncItem> hostState;
    for (const auto& item : queuedAfter) {
        // The rows now queued under a user change's uuid stay out of the record, so the next run
        // pushes them over the pulled versions.
        if (!userChanges.contains(item.uuid())) hostState.push_back(item);
    }
    sdkSettings_->setHostStateQueuedByReset(entity_, hostState);
    mayHoldRecord_ = true;
}

std::vector<SyncItem> HostStateQueuedByReset::withoutVersionsOfUserChanges(
    const std::vector<SyncItem>& pulled, const std::vector<SyncItem>& client) const {
    const auto hostState = sdkSettings_->hostStateQueuedByReset(entity_);
    // The flag caches whether a record exists, so that forget writes nothing after a run that
    // found none.
    mayHoldRecord_ = hostState.has_value();
    if (!hostState) return pulled;
    return withoutUuids(pulled, uuidsOfUserChanges(client, *hostState));
}

void HostStateQueuedByReset::reportedByHost(const std::string& uuid) const {
    auto hostState = sdkSettings_->hostStateQueuedByReset(entity_);
    if (!hostState) return;
    // erase_if returns the number of rows removed; zero means the uuid was not recorded, so the
    // stored record is left unwritten.
    if (std::erase_if(*hostState, [&](const SyncItem& item) { return item.uuid() == uuid; }) == 0) return;
    sdkSettings_->setHostStateQueuedByReset(entity_, hostState);
}

void HostStateQueuedByReset::forget() const {
    if (!mayHoldRecord_) return;
    sdkSettings_->setHostStateQueuedByReset(entity_, std::nullopt);
    mayHoldRecord_ = false;
}

}  // namespace com::kurno::sync::synchronization::impl
