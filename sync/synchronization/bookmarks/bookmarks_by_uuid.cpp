/*
 * Bookmarks live in a vector of shared pointers, in the order they were first put. An
 * open-addressing index of positions into that vector finds them, probing linearly from the uuid's
 * hash. Erasing leaves an empty entry and a kTakenOut slot behind. Before each new uuid is added,
 * makeRoomForOneMore rebuilds the index if used slots would pass half, and the rebuild drops every
 * kTakenOut mark.
 */
#include "sync/synchronization/bookmarks/bookmarks_by_uuid.h"

#include <functional>
#include <stdexcept>

namespace com::kurno::sync::synchronization::impl {
namespace {

constexpr size_t kSmallestIndex = 16;

size_t hashOf(std::string_view uuid) {
    return std::hash<std::string_view>{}(uuid);
}

// A power of two with room for count entries at most a quarter full.
size_t indexSlotsFor(size_t count) {
    size_t slots = kSmallestIndex;
    while (slots < 4 * count)
        slots *= 2;
    return slots;
}

}  // namespace

bool BookmarksByUuid::put(const std::string& uuid, Bookmark bookmark) {
    // The check runs before anything changes, so a mismatch leaves the map as it was.
    if (uuid != bookmark.uuid()) throw std::invalid_argument("A bookmark goes under its own uuid");
    return put(std::make_shared<const Bookmark>(std::move(bookmark)));
}

bool BookmarksByUuid::put(std::shared_ptr<const Bookmark> bookmark) {
    if (const auto slot = slotOf(bookmark->uuid())) {
        // For a known uuid the bookmark replaces its entry in place, so it keeps its iteration
        // position and size_ stays the same.
        entries_[index_[*slot]] = std::move(bookmark);
        return false;
    }
    makeRoomForOneMore();
    const size_t slot = freeSlotFor(bookmark->uuid());
    // Reusing a kTakenOut slot adds nothing to usedSlots_, because that slot was already counted.
    if (index_[slot] == kFree) ++usedSlots_;
    index_[slot] = static_cast<uint32_t>(entries_.size());
    entries_.push_back(std::move(bookmark));
    ++size_;
    return true;
}

std::shared_ptr<const BookmarksByUuid::Bookmark> BookmarksByUuid::sharedEqualTo(
    const Bookmark& bookmark) const {
    const auto slot = slotOf(bookmark.uuid());
    // If a different bookmark sits under the same uuid, the answer is also null, so only equal
    // values get shared.
    if (!slot || !(*entries_[index_[*slot]] == bookmark)) return nullptr;
    return entries_[index_[*slot]];
}

const BookmarksByUuid::Bookmark* BookmarksByUuid::find(std::string_view uuid) const {
    const auto slot = slotOf(uuid);
    return slot ? entries_[index_[*slot]].get() : nullptr;
}

bool BookmarksByUuid::erase(std::string_view uuid) {
    const auto slot = slotOf(uuid);
    if (!slot) return false;
    entries_[index_[*slot]].reset();
    // The slot becomes kTakenOut rather than kFree so that probe chains running past it still
    // reach later uuids.
    index_[*slot] = kTakenOut;
    --size_;
    return true;
}

void BookmarksByUuid::reserve(size_t count) {
    entries_.reserve(count);
    // indexSlotsFor aims at a quarter full, so half of it gives room at half full. For count 100
    // that is 512 / 2 = 256 slots.
    if (index_.size() < indexSlotsFor(count) / 2) rebuildIndex(indexSlotsFor(count) / 2);
}

std::optional<size_t> BookmarksByUuid::slotOf(std::string_view uuid) const {
    if (index_.empty()) return std::nullopt;
    const size_t mask = index_.size() - 1;
    for (size_t slot = hashOf(uuid) & mask;; slot = (slot + 1) & mask) {
        const uint32_t entry = index_[slot];
        // A kFree slot ends the chain because no insert ever probed past it.
        if (entry == kFree) return std::nullopt;
        if (entry != kTakenOut && entries_[entry]->uuid() == uuid) return slot;
    }
}

size_t BookmarksByUuid::freeSlotFor(std::string_view uuid) const {
    const size_t mask = index_.size() - 1;
    size_t slot = hashOf(uuid) & mask;
    while (index_[slot] != kFree && index_[slot] != kTakenOut)
        slot = (slot + 1) & mask;
    return slot;
}

void BookmarksByUuid::makeRoomForOneMore() {
    // Taken-out slots count here too, so free slots remain and probes end. Sixteen slots take 8
    // used, and the 9th put rebuilds to indexSlotsFor(9) = 64.
    if (2 * (usedSlots_ + 1) <= index_.size()) return;
    rebuildIndex(indexSlotsFor(size_ + 1));
}

void BookmarksByUuid::rebuildIndex(size_t slots) {
    index_.assign(slots, kFree);
    usedSlots_ = 0;
    for (size_t entry = 0; entry < entries_.size(); ++entry) {
        // An erased entry stays in entries_ but gets no slot.
        if (!entries_[entry]) continue;
        index_[freeSlotFor(entries_[entry]->uuid())] = static_cast<uint32_t>(entry);
        ++usedSlots_;
    }
}

}  // namespace com::kurno::sync::synchronization::impl
