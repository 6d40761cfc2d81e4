#include "sync/synchronization/impl/unconfirmed_push.h"

#include <unordered_map>
#include <unordered_set>

#include "sync/synchronization/impl/item_states.h"

namespace com::kurno::sync::synchronization::impl {

namespace {

using data::synchronization::SyncItem;

// The uuids whose last pulled item repeats this device's unconfirmed push while another local
// change of the item waits. Only the last item decides: an echo that other changes of the item
// followed has been overtaken on the server, whose last word must win on every device.
std::unordered_set<std::string> uuidsEchoingLast(
    const std::vector<SyncItem>& pulled, const std::unordered_map<std::string, const SyncItem*>& pushedByUuid,
    const std::unordered_map<std::string, const SyncItem*>& waitingByUuid) {
    std::unordered_set<std::string> echoed;
    for (const auto& [uuid, last] : lastByUuid(pulled)) {
        const auto pushed = pushedByUuid.find(uuid);
        const auto waiting = waitingByUuid.find(uuid);
        if (pushed != pushedByUuid.end() && waiting != waitingByUuid.end() &&
            sameState(*last, *pushed->second) && !sameState(*waiting->second, *pushed->second))
            echoed.insert(uuid);
    }
    return echoed;
}

}  // namespace

std::vector<SyncItem> UnconfirmedPush::withoutOutdatedEchoes(const std::vector<SyncItem>& pulled,
                                                             const std::vector<SyncItem>& client) const {
    const auto unconfirmed = sdkSettings_->unconfirmedPush(entity_);
    mayHoldItems_ = !unconfirmed.empty();
    if (unconfirmed.empty()) return pulled;
    return withoutUuids(pulled, uuidsEchoingLast(pulled, lastByUuid(unconfirmed), lastByUuid(client)));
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
