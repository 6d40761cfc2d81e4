#pragma once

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
template <class Row>
class OutboxRowsRead {
public:
    using SyncItem = data::synchronization::SyncItem;

    // Keeps the rows and answers the item `toItem` makes of each, in order.
    template <class ToItem>
    std::vector<SyncItem> remember(std::vector<Row> rows, ToItem toItem) {
        std::vector<SyncItem> items;
        items.reserve(rows.size());
        rowsByUuid_.clear();
        for (auto& row : rows) {
            items.push_back(toItem(row));
            std::string uuid = row.uuid();
            rowsByUuid_.insert_or_assign(std::move(uuid), std::move(row));
        }
        return items;
    }

    // The rows read under the items' uuids, in the items' order; an item of no row read has none.
    std::vector<Row> rowsOf(const std::vector<SyncItem>& items) const {
        std::vector<Row> rows;
        rows.reserve(items.size());
        for (const auto& item : items) {
            if (const auto found = rowsByUuid_.find(item.uuid()); found != rowsByUuid_.end())
                rows.push_back(found->second);
        }
        return rows;
    }

    // The actions without those of items whose row in `current`, the outbox as it stands now, is
    // not the one read: the host reported a newer change of the item while the run was under
    // way, and applying a pulled version over it would leave the host on what the server never
    // gets, while the newer change waits in the outbox for the next run.
    template <class Action>
    std::vector<Action> withoutRewrittenItems(const std::vector<Action>& actions,
                                              const std::vector<Row>& current) const {
        std::unordered_set<std::string> rewritten;
        for (const auto& row : current) {
            if (isNotTheRowRead(row)) rewritten.insert(row.uuid());
        }
        if (rewritten.empty()) return actions;
        std::vector<Action> kept;
        kept.reserve(actions.size());
        for (const auto& action : actions) {
            if (!rewritten.contains(action.uuid())) kept.push_back(action);
        }
        return kept;
    }

    // Whether `current`, the outbox as it stands now, holds under uuid a row other than the one
    // read: the host reported a newer change of that item while the run was under way.
    bool rewrittenSince(const std::vector<Row>& current, const std::string& uuid) const {
        for (const auto& row : current) {
            if (row.uuid() == uuid) return isNotTheRowRead(row);
        }
        return false;
    }

private:
    // Whether the outbox row, as it stands now, is not the one read under its uuid (none was read,
    // or it has been written again since).
    bool isNotTheRowRead(const Row& row) const {
        const auto read = rowsByUuid_.find(row.uuid());
        return read == rowsByUuid_.end() || !(read->second == row);
    }

    std::unordered_map<std::string, Row> rowsByUuid_;
};

}  // namespace com::kurno::sync::synchronization::impl
