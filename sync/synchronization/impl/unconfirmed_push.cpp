#include "sync/synchronization/impl/unconfirmed_push.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "sync/synchronization/impl/item_states.h"

namespace com::kurno::sync::synchronization::impl {

namespace {

using sync::data::synchronization::SyncItem;

// The uuids whose last pulled item repeats one of this device's unconfirmed pushes while a
// different local change of the item waits. Only the last item decides: an echo that other
// changes of the item followed has been overtaken on the server, whose last word must win on
// every device.
std::unordered_set<std::string> uuidsEchoingLast(
    const std::vector<SyncItem>& pulled,
    const std::unordered_map<std::string, std::vector<const SyncItem*>>& pushedByUuid,
    const std::unordered_map<std::string, const SyncItem*>& waitingByUuid) {
    std::unordered_set<std::string> echoed;
    for (const auto& [uuid, last] : lastByUuid(pulled)) {
        const auto pushed = pushedByUuid.find(uuid);
        const auto waiting = waitingByUuid.find(uuid);
        if (pushed == pushedByUuid.end() || waiting == waitingByUuid.end()) continue;
        const bool repeatsAPush = std::ranges::any_of(
            pushed->second, [&](const SyncItem* state) { return sameState(*last, *state); });
        if (repeatsAPush && !sameState(*waiting->second, *last)) echoed.insert(uuid);
    }
    return echoed;
}

}  // namespace

std::vector<SyncItem> UnconfirmedPush::withoutOutdatedEchoes(const std::vector<SyncItem>& pulled,
                                                             const std::vector<SyncItem>& client) const {
    const auto unconfirmed = sdkSettings_->unconfirmedPush(entity_);
    mayHoldItems_ = !unconfirmed.empty();
    if (unconfirmed.empty()) return pulled;
    return withoutUuids(pulled, uuidsEchoingLast(pulled, itemsByUuid(unconfirmed), lastByUuid(client)));
}

void UnconfirmedPush::remember(const std::vector<SyncItem>& pushed) const {
    if (pushed.empty()) return;
    // An earlier state of the same item stays: its push may have reached the server while this
    // one never does, and its echo must still be known as this device's own.
    const auto pushedByUuid = itemsByUuid(pushed);
    std::vector<SyncItem> all;
    for (auto& earlier : sdkSettings_->unconfirmedPush(entity_)) {
        const auto same = pushedByUuid.find(earlier.uuid());
        const bool repeated =
            same != pushedByUuid.end() && std::ranges::any_of(same->second, [&](const SyncItem* item) {
                return sameState(*item, earlier);
            });
        if (!repeated) all.push_back(std::move(earlier));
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
