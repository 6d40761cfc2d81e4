#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::synchronization::impl {

// The outbox rows a run read and turned into its client items, kept for the clean-up after the
// push: it removes a pushed row only while the row still holds what was read, so it compares
// against the row itself rather than the item (an item may leave out what its row holds, such as
// the payload of a deletion).
//
// Content alone cannot tell a row read from a later report that happens to hold the same: the
// user taking back, right after the run applied the server's version of an item, exactly the
// change the run read. So the rows of the items a run applies pulled versions of go before the
// apply (applyMakingWay), while still the rows read, and the clean-up leaves those items alone:
// any row under them then is the user's newer word.
//
// Nor does the clean-up touch the items whose pulled versions were left out because the host had
// rewritten them: the run neither pushed the row it read nor applied what beat it, so whatever row
// the item holds is the host's word that the server still lacks, even one that went back to the
// row read.
template <class Row>
class OutboxRowsRead {
public:
    using SyncItem = sync::data::synchronization::SyncItem;

    // Keeps the rows and answers the item `toItem` makes of each, in order.
    template <class ToItem>
    std::vector<SyncItem> remember(std::vector<Row> rows, ToItem toItem) {
        std::vector<SyncItem> items;
        items.reserve(rows.size());
        rowsByUuid_.clear();
        itemsMadeWayFor_.clear();
        itemsLeftOut_.clear();
        for (auto& row : rows) {
            items.push_back(toItem(row));
            std::string uuid = row.uuid();
            rowsByUuid_.insert_or_assign(std::move(uuid), std::move(row));
        }
        return items;
    }

    // The rows read under the items' uuids, in the items' order, for the clean-up; an item of no
    // row read has none, nor has one whose row went before the apply of its pulled version.
    std::vector<Row> rowsOf(const std::vector<SyncItem>& items) const {
        std::vector<Row> rows;
        rows.reserve(items.size());
        for (const auto& item : items) {
            if (!cleanedUp(item.uuid())) continue;
            if (const auto found = rowsByUuid_.find(item.uuid()); found != rowsByUuid_.end())
                rows.push_back(found->second);
        }
        return rows;
    }

    // Applies pulled versions through `apply` (the actions kept, answering whether they were
    // applied) after making way for them in `outbox` (Outbox::makeWayFor): the rows of their
    // items go while still the rows read, and the actions of items the host has rewritten since
    // are left out (applying the pulled version over that newer change would leave the host on
    // what the server never gets, while the newer change waits for the next run). When the apply
    // fails or throws, the rows that went are put back unless rewritten since: the host still
    // holds those changes, and the next run pushes them.
    template <class Action, class Outbox, class Apply>
    bool applyMakingWay(const std::vector<Action>& actions, const Outbox& outbox, Apply apply) {
        std::vector<std::string> uuids;
        uuids.reserve(actions.size());
        for (const auto& action : actions)
            uuids.push_back(action.uuid());
        itemsMadeWayFor_ = outbox.makeWayFor(uuids, rowsByUuid_);
        std::vector<Action> kept;
        kept.reserve(actions.size());
        for (const auto& action : actions) {
            if (itemsMadeWayFor_.contains(action.uuid())) {
                kept.push_back(action);
            } else {
                itemsLeftOut_.insert(action.uuid());
            }
        }
        bool applied = false;
        try {
            applied = apply(std::move(kept));
        } catch (...) {
            restoreRowsTaken(outbox);
            throw;
        }
        if (!applied) restoreRowsTaken(outbox);
        return applied;
    }

    // The same rows, held here rather than copied; valid until the next remember.
    std::vector<const Row*> rowsReadOf(const std::vector<SyncItem>& items) const {
        std::vector<const Row*> rows;
        rows.reserve(items.size());
        for (const auto& item : items) {
            if (!cleanedUp(item.uuid())) continue;
            if (const auto found = rowsByUuid_.find(item.uuid()); found != rowsByUuid_.end())
                rows.push_back(&found->second);
        }
        return rows;
    }

    // Notes an item whose pulled version was not applied because the host rewrote it since the
    // read: the clean-up leaves its row.
    void leaveOut(const std::string& uuid) { itemsLeftOut_.insert(uuid); }

    // The row read under uuid, if any.
    std::optional<Row> rowRead(const std::string& uuid) const {
        const auto found = rowsByUuid_.find(uuid);
        return found == rowsByUuid_.end() ? std::nullopt : std::optional<Row>(found->second);
    }

private:
    bool cleanedUp(const std::string& uuid) const {
        return !itemsMadeWayFor_.contains(uuid) && !itemsLeftOut_.contains(uuid);
    }

    template <class Outbox>
    void restoreRowsTaken(const Outbox& outbox) {
        std::vector<Row> taken;
        for (const auto& uuid : itemsMadeWayFor_) {
            if (const auto found = rowsByUuid_.find(uuid); found != rowsByUuid_.end())
                taken.push_back(found->second);
        }
        itemsMadeWayFor_.clear();
        outbox.restoreUnlessRewritten(taken);
    }

    std::unordered_map<std::string, Row> rowsByUuid_;
    // The items whose rows went before the apply of their pulled versions.
    std::unordered_set<std::string> itemsMadeWayFor_;
    // The items whose pulled versions were left out for a newer change of the host's.
    std::unordered_set<std::string> itemsLeftOut_;
};

}  // namespace com::kurno::sync::synchronization::impl
