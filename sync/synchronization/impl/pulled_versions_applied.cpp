/*
 * Keeps a per-entity record in the SDK settings of the pulled versions the host applied, so that a
 * run pulling those same versions again does not apply them over a change made since.
 * withoutVersionsAppliedBeforeUserChanges must be called first: it loads the record and keeps a
 * pointer to `pulled`, which must outlive the later applying calls. applying rewrites the record
 * to hold the versions now applied, and forget clears it. Both skip the store write when it could
 * not change what the store holds.
 */
#include "sync/synchronization/impl/pulled_versions_applied.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "sync/synchronization/impl/item_states.h"

namespace com::kurno::sync::synchronization::impl {

namespace {

using sync::data::synchronization::SyncItem;
using VersionsByUuid = std::unordered_map<std::string, std::vector<const SyncItem*>>;

// Each uuid's items in order, for the uuids of `wanted` only.
VersionsByUuid versionsOf(const std::vector<SyncItem>& items, const VersionsByUuid& wanted) {
    VersionsByUuid versions;
    for (const auto& item : items) {
        // The result holds pointers into `items`, so `items` must outlive it.
        if (wanted.contains(item.uuid())) versions[item.uuid()].push_back(&item);
    }
    return versions;
}

bool sameVersions(const std::vector<const SyncItem*>& left, const std::vector<const SyncItem*>& right) {
    // This is true only when both lists have the same length and each pair, in order, has the same
    // state.
    return std::ranges::equal(left, right,
                              [](const SyncItem* l, const SyncItem* r) { return sameState(*l, *r); });
}

// The uuids whose pulled versions are all and only the ones recorded, and whose queued client
// item differs from the last of them: the version the host applied.
std::unordered_set<std::string> uuidsChangedSinceTheirApply(const std::vector<SyncItem>& pulled,
                                                            const std::vector<SyncItem>& recorded,
                                                            const std::vector<SyncItem>& client) {
    const VersionsByUuid recordedByUuid = itemsByUuid(recorded);
    const auto pulledByUuid = versionsOf(pulled, recordedByUuid);
    std::unordered_set<std::string> changed;
    for (const auto& [uuid, queued] : lastByUuid(client)) {
        const auto applied = recordedByUuid.find(uuid);
        const auto repulled = pulledByUuid.find(uuid);
        // Example: A is recorded as [v1] and pulled again as [v1], and A's queued item differs
        // from v1, so A is dropped. Had A been pulled as [v1, v2], it would be kept.
        if (applied == recordedByUuid.end() || repulled == pulledByUuid.end()) continue;
        if (sameVersions(repulled->second, applied->second) && !sameState(*queued, *applied->second.back()))
            changed.insert(uuid);
    }
    return changed;
}

}  // namespace

std::vector<SyncItem> PulledVersionsApplied::withoutVersionsAppliedBeforeUserChanges(
    const std::vector<SyncItem>& pulled, const std::vector<SyncItem>& client) {
    pulled_ = &pulled;
    recordedBefore_ = sdkSettings_->pulledVersionsApplied(entity_);
    storeHoldsRecordedBefore_ = true;
    mayHoldRecord_ = !recordedBefore_.empty();
    if (recordedBefore_.empty()) return pulled;
    return withoutUuids(pulled, uuidsChangedSinceTheirApply(pulled, recordedBefore_, client));
}

void PulledVersionsApplied::applying(const std::vector<std::string>& uuids) {
    // When nothing is applied and the store still holds what was loaded, the record written would
    // equal it, so no write is needed.
    if (uuids.empty() && storeHoldsRecordedBefore_) return;
    const std::unordered_set<std::string> applied(uuids.begin(), uuids.end());
    std::vector<SyncItem> record;
    for (const auto& item : recordedBefore_) {
        if (!applied.contains(item.uuid())) record.push_back(item);
    }
    if (pulled_) {
        for (const auto& item : *pulled_) {
            if (applied.contains(item.uuid())) record.push_back(item);
        }
    }
    storeHoldsRecordedBefore_ = uuids.empty();
    // An empty record needs no write over a store known to hold none.
    if (record.empty() && !mayHoldRecord_) return;
    sdkSettings_->setPulledVersionsApplied(entity_, record);
    mayHoldRecord_ = !record.empty();
}

void PulledVersionsApplied::forget() {
    if (!mayHoldRecord_) return;
    sdkSettings_->setPulledVersionsApplied(entity_, {});
    mayHoldRecord_ = false;
}

}  // namespace com::kurno::sync::synchronization::impl
