#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dogear/text_arena.h"

namespace kurno::dogear {

// Guids are numbered once, when they are first added, in one table for both sides: the merge
// then works on numbers and flat arrays indexed by them, and never hashes a guid again.
using GuidId = uint32_t;
inline constexpr GuidId kNoGuid = UINT32_MAX;  // an absent guid (an item without a parent)
inline constexpr GuidId kRootGuidId = 0;
inline constexpr GuidId kMenuGuidId = 1;

inline bool isStructureGuid(GuidId guid) {
    return guid == kRootGuidId || guid == kMenuGuidId;
}

// An open-addressing table over the guid texts, which live in the merge's text arena. Probing
// is linear over slots that carry the hash, so a probe rarely touches a text that does not match.
class GuidTable {
public:
    // Numbers the structure guids first: the root guid becomes the arena's first text.
    explicit GuidTable(TextArena& arena);

    static constexpr uint32_t kNoItem = UINT32_MAX;

    // The guid's number, a new one (and a copy of the text) when the guid is new.
    GuidId intern(const char* text, size_t length);
    const char* text(GuidId guid) const { return guids_[guid].text; }
    size_t size() const { return guids_.size(); }
    // Each side's item of the guid (sides 0 and 1), kept here so that adding an item finds and
    // claims its guid in one place.
    uint32_t item(size_t side, GuidId guid) const { return guids_[guid].items[side]; }
    void setItem(size_t side, GuidId guid, uint32_t item) { guids_[guid].items[side] = item; }
    // Frees the lookup structure; numbers, texts and items stay.
    void dropIndex();

private:
    struct Slot {
        uint32_t hash;
        GuidId guidPlusOne;  // 0 for an empty slot
    };
    struct Guid {
        const char* text;
        uint32_t length;
        uint32_t items[2];
    };

    bool matches(const Guid& guid, const char* text, size_t length) const;
    void grow();

    TextArena& arena_;
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    std::vector<Guid> guids_;
    uint64_t seed_;
};

}  // namespace kurno::dogear
