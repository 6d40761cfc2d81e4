#include "sync/synchronization/impl/unconfirmed_push.h"

#include <unordered_map>
#include <unordered_set>

namespace com::kurno::sync::synchronization::impl {

namespace {

using data::synchronization::SyncItem;

// A deletion's payload carries nothing the host reads.
bool sameState(const SyncItem& left, const SyncItem& right) {
    return left.isDeleted() == right.isDeleted() && (left.isDeleted() || left.payload() == right.payload());
}

std::unordered_map<std::string, const SyncItem*> lastByUuid(const std::vector<SyncItem>& items) {
    std::unordered_map<std::string, const SyncItem*> byUuid;
    for (const auto& item : items)
        byUuid.insert_or_assign(item.uuid(), &item);
    return byUuid;
}

}  // namespace

std::vector<SyncItem> UnconfirmedPush::withoutOutdatedEchoes(const std::vector<SyncItem>& pulled,
                                                             const std::vector<SyncItem>& client) const {
    const auto unconfirmed = sdkSettings_->unconfirmedPush(entity_);
    mayHoldItems_ = !unconfirmed.empty();
    if (unconfirmed.empty()) return pulled;
    const auto pushedByUuid = lastByUuid(unconfirmed);
    const auto waitingByUuid = lastByUuid(client);
    std::vector<SyncItem> kept;
    kept.reserve(pulled.size());
    for (const auto& item : pulled) {
        const auto pushed = pushedByUuid.find(item.uuid());
        const auto waiting = waitingByUuid.find(item.uuid());
        const bool outdatedEcho = pushed != pushedByUuid.end() && waiting != waitingByUuid.end() &&
                                  sameState(item, *pushed->second) &&
                                  !sameState(*waiting->second, *pushed->second);
        if (!outdatedEcho) kept.push_back(item);
    }
    return kept;
}

void UnconfirmedPush::remember(const std::vector<SyncItem>& pushed) const {
    if (pushed.empty()) return;
    std::unordered_set<std::string> pushedUuids;
    for (const auto& item : pushed)
        pushedUuids.insert(item.uuid());
    std::vector<SyncItem> all;
    for (auto& earlier : sdkSettings_->unconfirmedPush(entity_)) {
        if (!pushedUuids.contains(earlier.uuid())) all.push_back(std::move(earlier));
    }
    all.insert(all.end(), pushed.begin(), pushed.end());
    sdkSettings_->setUnconfirmedPush(entity_, all);
    mayHoldItems_ = true;
}

void UnconfirmedPush::forget() const {
    if (!mayHoldItems_) return;
    sdkSettings_->setUnconfirmedPush(entity_, {});
    mayHoldItems_ = false;
}

}  // namespace com::kurno::sync::synchronization::impl
