#pragma once

#include <cstdint>
#include <vector>

#include "dogear/merge_session.h"

namespace kurno::dogear {

// The local side's guids as deduplication leaves them: a deduplicated local item carries the
// remote guid from then on. Renames are rare, so the arrays that follow them are made only
// when the first one happens.
class LocalGuids {
public:
    explicit LocalGuids(const MergeSession& session)
        : session_(session), items_(session.items(Side::Local)) {}

    // The guid the item carries now.
    GuidId current(uint32_t item) const { return renamed_.empty() ? items_.guid[item] : renamed_[item]; }
    // The item that carries the guid now, or kNoItem.
    uint32_t holder(GuidId guid) const {
        return holders_.empty() ? session_.itemOf(Side::Local, guid) : holders_[guid];
    }
    // The item that the caller added under the guid, whatever it carries now, or kNoItem.
    uint32_t original(GuidId guid) const { return session_.itemOf(Side::Local, guid); }

    void rename(uint32_t item, GuidId to) {
        if (renamed_.empty()) {
            holders_.resize(session_.guidCount(), kNoItem);
            for (uint32_t each = 0; each < items_.size(); ++each) {
                holders_[items_.guid[each]] = each;
            }
            renamed_ = items_.guid;
        }
        holders_[renamed_[item]] = kNoItem;
        holders_[to] = item;
        renamed_[item] = to;
    }

private:
    const MergeSession& session_;
    const SideItems& items_;
    std::vector<GuidId> renamed_;
    std::vector<uint32_t> holders_;
};

// The deletions that take part: guids the deleting side no longer holds, never a structure
// folder, each once, in the order they were first added.
class Deletions {
public:
    explicit Deletions(const MergeSession& session) : flags_(session.guidCount(), 0) {
        for (Side side : {Side::Local, Side::Remote}) {
            const auto bit = flagOf(side);
            for (GuidId guid : session.items(side).deletions) {
                if (isStructureGuid(guid) || session.itemOf(side, guid) != kNoItem || (flags_[guid] & bit)) {
                    continue;
                }
                flags_[guid] = static_cast<uint8_t>(flags_[guid] | bit);
                inOrder_[static_cast<size_t>(side)].push_back(guid);
            }
        }
    }

    bool contains(Side side, GuidId guid) const { return (flags_[guid] & flagOf(side)) != 0; }
    const std::vector<GuidId>& inOrder(Side side) const { return inOrder_[static_cast<size_t>(side)]; }

private:
    static uint8_t flagOf(Side side) { return side == Side::Local ? 1 : 2; }

    std::vector<uint8_t> flags_;
    std::vector<GuidId> inOrder_[2];
};

}  // namespace kurno::dogear
