#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace com::kurno::sync::data::repository {

// Finds the items of a list held elsewhere by uuid. It keeps one 32-bit position per slot, twice
// as many slots as items, rather than a copy of each uuid: a large outbox is not held twice to be
// looked up. The list must outlive it unchanged.
template <class Item>
class ItemsByUuid {
public:
    explicit ItemsByUuid(std::span<const Item> items)
        : items_(items), slots_(slotCountFor(items.size()), kEmpty) {
        for (size_t position = 0; position < items_.size(); ++position) {
            size_t slot = firstSlot(items_[position].uuid());
            while (slots_[slot] != kEmpty)
                slot = nextSlot(slot);
            slots_[slot] = static_cast<uint32_t>(position);
        }
    }

    // Whether any item under uuid satisfies accept(item).
    template <class Accept>
    bool any(std::string_view uuid, Accept accept) const {
        for (size_t slot = firstSlot(uuid); slots_[slot] != kEmpty; slot = nextSlot(slot)) {
            const Item& item = items_[slots_[slot]];
            if (item.uuid() == uuid && accept(item)) return true;
        }
        return false;
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;

    // A power of two at least twice the count, so that probes stay short and one slot is always free.
    static size_t slotCountFor(size_t count) {
        size_t slots = 2;
        while (slots < 2 * count)
            slots *= 2;
        return slots;
    }
    size_t firstSlot(std::string_view uuid) const { return std::hash<std::string_view>{}(uuid)&mask(); }
    size_t nextSlot(size_t slot) const { return (slot + 1) & mask(); }
    size_t mask() const { return slots_.size() - 1; }

    std::span<const Item> items_;
    std::vector<uint32_t> slots_;
};

}  // namespace com::kurno::sync::data::repository
