/*
 * Removes the rows a run pushed from the history outbox, inside one transaction, choosing by
 * count. Outboxes under HistoryRepository::kWholeTableCleanUpFrom go to the repository in parts.
 * Larger ones go through a rewrite of the history table that drops matching rows; the part-wise
 * removal is the fallback when the rewrite reports that most rows stay.
 */
#include "sync/synchronization/impl/pushed_history_clean_up.h"

#include <algorithm>
#include <string_view>

#include "sync/store/history/history_table_rewrite.h"
#include "sync/store/repository/items_by_uuid.h"

namespace com::kurno::sync::synchronization::impl {

namespace {

using data::repository::ItemsByUuid;
using data::repository::history::HistoryRepository;
using Row = HistoryOutboxRead::Row;

// Parts small enough that the repository removes them row by row, each row looked up alone.
void removeRowByRow(const HistoryRepository& repository, const HistoryOutboxRead& outbox) {
    // Each part holds one row fewer than the threshold, so no part reaches the whole-table path; a
    // threshold of 500 would split 1200 rows into 499, 499 and 202.
    constexpr size_t kPart = HistoryRepository::kWholeTableCleanUpFrom - 1;
    for (size_t first = 0; first < outbox.size(); first += kPart)
        repository.removePushed(outbox.items(first, std::min(kPart, outbox.size() - first)));
}

}  // namespace

void removePushedHistory(const store::history::HistoryQueries& queries, const HistoryRepository& repository,
                         const HistoryOutboxRead& outbox) {
    // An empty outbox opens no transaction.
    if (outbox.size() == 0) return;
    queries.transaction([&] {
        if (outbox.size() < HistoryRepository::kWholeTableCleanUpFrom) {
            removeRowByRow(repository, outbox);
            return;
        }
        const ItemsByUuid<Row> pushed{outbox.rows()};
        const auto rewrite = store::history::rewriteHistoryTableWithout(
            queries, [&](std::string_view uuid, std::string_view payload, bool isDeleted) {
                // A row is dropped only when a pushed row of its uuid has the same payload and
                // deletion flag, so a row of that item with other contents stays queued.
                return pushed.any(uuid, [&](const Row& row) {
                    return row.payload() == payload && row.isDeleted() == isDeleted;
                });
            });
        if (rewrite == store::history::HistoryTableRewrite::MostStay) removeRowByRow(repository, outbox);
    });
}

}  // namespace com::kurno::sync::synchronization::impl
