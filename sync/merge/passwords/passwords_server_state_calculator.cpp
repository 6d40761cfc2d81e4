#include "sync/merge/passwords/passwords_server_state_calculator.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace com::kurno::sync::merge::passwords {
namespace {

using data::synchronization::SyncItem;

// The items by uuid in the order their uuids were first put, as a replay of the server's log
// leaves them: putting a uuid again replaces its item in place, and a uuid erased and put again
// goes to the end. Items are copied once, into slots that never move.
class ReplayedItems {
public:
    explicit ReplayedItems(size_t capacity) {
        slots_.reserve(capacity);
        slotOf_.reserve(capacity);
    }

    void put(const SyncItem& item) {
        if (const auto found = slotOf_.find(item.uuid()); found != slotOf_.end()) {
            const size_t slot = found->second;
            slotOf_.erase(found);
            slots_[slot] = item;
            slotOf_.emplace(slots_[slot]->uuid(), slot);
            return;
        }
        slots_.emplace_back(item);
        slotOf_.emplace(slots_.back()->uuid(), slots_.size() - 1);
    }

    void erase(const std::string& uuid) {
        const auto found = slotOf_.find(uuid);
        if (found == slotOf_.end()) return;
        const size_t slot = found->second;
        slotOf_.erase(found);
        slots_[slot].reset();
    }

    bool contains(const std::string& uuid) const { return slotOf_.count(uuid) != 0; }
    size_t size() const { return slotOf_.size(); }

    // The items left, in order; the replay is done with.
    std::vector<SyncItem> take() {
        std::vector<SyncItem> items;
        items.reserve(size());
        for (std::optional<SyncItem>& slot : slots_)
            if (slot) items.push_back(std::move(*slot));
        return items;
    }

private:
    // An erased slot stays empty: its uuid, put again, takes a new one at the end.
    std::vector<std::optional<SyncItem>> slots_;
    // Keys view the uuids of the slots, which the reserved capacity keeps in place; a key leaves
    // before its slot changes.
    std::unordered_map<std::string_view, size_t> slotOf_;
};

}  // namespace

PasswordsServerStateCalculator::ServerState PasswordsServerStateCalculator::calculate(
    const std::vector<SyncItem>& snapshot, const std::vector<SyncItem>& pulledItems) const {
    ReplayedItems byUuid(snapshot.size() + pulledItems.size());
    for (const SyncItem& item : snapshot)
        byUuid.put(item);
    // The server's log is replayed in its order: a password deleted on one device and pushed
    // again by another that had changed it comes in one pull as a deletion followed by the item,
    // and the item is what the server holds. Taking such a uuid as deleted would delete it on this
    // device while the server keeps it, and nothing would bring it back.
    for (const SyncItem& item : pulledItems) {
        if (item.isDeleted()) {
            byUuid.erase(item.uuid());
        } else {
            byUuid.put(item);
        }
    }
    ServerState state;
    for (const SyncItem& item : pulledItems)
        if (item.isDeleted() && !byUuid.contains(item.uuid()))
            state.remotelyDeletedUuids.push_back(item.uuid());
    state.items = byUuid.take();
    return state;
}

}  // namespace com::kurno::sync::merge::passwords
