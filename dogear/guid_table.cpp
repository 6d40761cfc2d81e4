/*
 * Numbers guid texts densely. Each new text is copied once into the merge's text arena and gets
 * the next number. An open-addressing table with linear probing finds texts already seen through a
 * seeded hash, and each slot stores the hash's low 32 bits. Construction numbers the root guid 0
 * and the menu guid 1. The table doubles so that it stays at most half full, and dropIndex frees
 * it while keeping the numbers and texts.
 */
#include "dogear/guid_table.h"

#include <cstring>
#include <random>
#include <stdexcept>

#include "dogear/dogear.h"

namespace kurno::dogear {
namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr uint64_t kMixA = 0xa0761d6478bd642full;
constexpr uint64_t kMixB = 0xe7037ed1a0b428dbull;

// Folds the high and low halves of the full 128-bit product, so high input bits still reach the
// low result bits that index slots.
uint64_t mix(uint64_t a, uint64_t b) {
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// memcpy reads an unaligned word in native byte order.
uint64_t read64(const char* bytes) {
    uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

uint64_t read32(const char* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A multiply-mix hash that reads short texts (guids are about a dozen bytes) in two words.
uint64_t hashText(const char* text, size_t length, uint64_t seed) {
    uint64_t state = seed ^ kMixA;
    uint64_t first = 0;
    uint64_t second = 0;
    // Each full 16-byte block is mixed into state, and then the last 16 bytes are read again. For
    // length 20, the loop runs once over bytes 0..15, then first covers bytes 4..11 and second
    // covers bytes 12..19.
    if (length > 16) {
        const char* cursor = text;
        for (size_t left = length; left > 16; left -= 16, cursor += 16) {
            state = mix(read64(cursor) ^ kMixB, read64(cursor + 8) ^ state);
        }
        first = read64(text + length - 16);
        second = read64(text + length - 8);
    } else if (length >= 8) {
        first = read64(text);
        second = read64(text + length - 8);
    } else if (length >= 4) {
        first = read32(text);
        second = read32(text + length - 4);
    } else if (length > 0) {
        const auto byte = [&](size_t at) {
            return static_cast<uint64_t>(static_cast<unsigned char>(text[at]));
        };
        // One to three bytes pack the first, middle and last bytes. Length 0 leaves both words
        // zero, and the length mixed in below still keeps it apart.
        first = (byte(0) << 16) | (byte(length / 2) << 8) | byte(length - 1);
    }
    return mix(kMixB ^ length, mix(first ^ kMixB, second ^ state));
}

// Guids come from outside: a seed of the process's own keeps their probe sequences unpredictable.
uint64_t processSeed() {
    // The static is computed once per process. If random_device throws, a fixed seed is used
    // instead, so hashing still works but its seed is known.
    static const uint64_t seed = [] {
        try {
            std::random_device device;
            return (static_cast<uint64_t>(device()) << 32) ^ device();
        } catch (...) {
            return uint64_t{0x9e3779b97f4a7c15ull};
        }
    }();
    return seed;
}

// A power of two, so that hash & mask_ picks a slot.
constexpr size_t kFirstCapacity = 64;

}  // namespace

GuidTable::GuidTable(TextArena& arena) : arena_(arena), seed_(processSeed()) {
    slots_.assign(kFirstCapacity, Slot{0, 0});
    mask_ = kFirstCapacity - 1;
    // sizeof includes the NUL, hence the minus 1. The interning order here makes kRootGuidId and
    // kMenuGuidId hold.
    intern(DOGEAR_ROOT_GUID, sizeof(DOGEAR_ROOT_GUID) - 1);
    intern(DOGEAR_MENU_GUID, sizeof(DOGEAR_MENU_GUID) - 1);
}

GuidId GuidTable::intern(const char* text, size_t length) {
    const auto hash = static_cast<uint32_t>(hashText(text, length, seed_));
    // The probe ends at the first empty slot. A load of at most one half guarantees that an empty
    // slot exists.
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
        const Slot slot = slots_[at];
        if (slot.guidPlusOne == 0) {
            break;
        }
        if (slot.hash == hash && matches(guids_[slot.guidPlusOne - 1], text, length)) {
            return slot.guidPlusOne - 1;
        }
    }
    // Checked only for a new guid: the length must fit Guid::length, and guid + 1 must stay below
    // kNoGuid.
    if (length > UINT32_MAX || guids_.size() >= kNoGuid - 1) {
        throw std::length_error("too many or too long guids");
    }
    // Keeping the load at or below one half keeps linear probes short.
    if ((guids_.size() + 1) * 2 > slots_.size()) {
        grow();
    }
    const auto guid = static_cast<GuidId>(guids_.size());
    guids_.push_back(Guid{arena_.copy(text, length), static_cast<uint32_t>(length), {kNoItem, kNoItem}});
    // The probe runs again because grow may have changed mask_.
    size_t at = hash & mask_;
    while (slots_[at].guidPlusOne != 0) {
        at = (at + 1) & mask_;
    }
    // The number is stored plus one, so that 0 marks an empty slot.
    slots_[at] = Slot{hash, guid + 1};
    return guid;
}

// Guids are short: from 4 to 16 bytes they compare as two overlapping words, read inside both
// texts.
bool GuidTable::matches(const Guid& guid, const char* text, size_t length) const {
    if (guid.length != length) {
        return false;
    }
    // From 8 to 16 bytes, the two overlapping words cover every byte. For length 12, the words
    // cover bytes 0..7 and 4..11.
    if (length >= 8 && length <= 16) {
        return read64(guid.text) == read64(text) &&
               read64(guid.text + length - 8) == read64(text + length - 8);
    }
    if (length >= 4 && length < 8) {
        return read32(guid.text) == read32(text) &&
               read32(guid.text + length - 4) == read32(text + length - 4);
    }
    return std::memcmp(guid.text, text, length) == 0;
}

void GuidTable::grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{0, 0});
    // After the swap, old holds the previous slots. They are reinserted from their stored hash,
    // without hashing any text again.
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.guidPlusOne == 0) {
            continue;
        }
        size_t at = slot.hash & mask_;
        while (slots_[at].guidPlusOne != 0) {
            at = (at + 1) & mask_;
        }
        slots_[at] = slot;
    }
}

void GuidTable::dropIndex() {
    // Swapping with an empty vector releases the memory, which clear would not do. intern must not
    // run after this, because slots_ is then empty.
    std::vector<Slot>().swap(slots_);
    mask_ = 0;
}

}  // namespace kurno::dogear
