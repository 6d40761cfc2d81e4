#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dogear/guid_table.h"
#include "dogear/text_arena.h"

namespace kurno::dogear {

enum class Side : uint8_t { Local = 0, Remote = 1 };

inline Side otherSide(Side side) {
    return side == Side::Local ? Side::Remote : Side::Local;
}

inline constexpr uint32_t kNoItem = GuidTable::kNoItem;

// One side's items in the order they were added, as parallel arrays. Texts live in the arena;
// a null title or url is an absent one.
struct SideItems {
    static constexpr uint8_t kFolder = 1;
    static constexpr uint8_t kNeedsMerge = 2;  // changed since the last sync

    std::vector<GuidId> guid;
    std::vector<GuidId> parentGuid;  // kNoGuid when the caller gave none
    std::vector<const char*> title;
    std::vector<const char*> url;
    std::vector<int64_t> age;  // milliseconds since the item last changed; smaller is newer
    std::vector<uint8_t> flags;

    std::vector<GuidId> deletions;  // as added
    // Items that could not take part (no guid, or a guid the side already holds): the result
    // then reports unmerged nodes.
    size_t rejectedItems = 0;
    size_t droppedDuplicates = 0;

    size_t size() const { return guid.size(); }
    bool isFolder(uint32_t item) const { return (flags[item] & kFolder) != 0; }
    bool needsMerge(uint32_t item) const { return (flags[item] & kNeedsMerge) != 0; }
};

// Everything added between init() and merge(). Guids are numbered as they arrive; each side
// finds its item of a guid through an array indexed by the number.
class MergeSession {
public:
    MergeSession() : guids_(arena_) {}
    MergeSession(const MergeSession&) = delete;
    MergeSession& operator=(const MergeSession&) = delete;

    void addItem(Side side, const char* guid, const char* parentGuid, bool isFolder, const char* title,
                 const char* url, int64_t age, bool needsMerge);
    void addDeletion(Side side, const char* guid);
    void reject(Side side) { items(side).rejectedItems++; }

    SideItems& items(Side side) { return sides_[static_cast<size_t>(side)]; }
    const SideItems& items(Side side) const { return sides_[static_cast<size_t>(side)]; }
    // The side's item of a guid, as added, or kNoItem.
    uint32_t itemOf(Side side, GuidId guid) const { return guids_.item(static_cast<size_t>(side), guid); }
    GuidTable& guids() { return guids_; }
    const GuidTable& guids() const { return guids_; }
    TextArena& arena() { return arena_; }
    size_t guidCount() const { return guids_.size(); }

    // Frees what only adding and matching need; the texts and the items' values stay.
    void dropLookups();

    // Set when adding failed inside (out of memory): the merge must not pretend to be whole.
    bool failed = false;

private:
    GuidId number(const char* text);
    const char* copyText(const char* text);

    TextArena arena_;
    GuidTable guids_;
    std::array<SideItems, 2> sides_;
};

}  // namespace kurno::dogear
