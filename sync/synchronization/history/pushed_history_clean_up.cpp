/*
 * Removes an outbox's pushed rows in one transaction. Small outboxes, or those without a snapshot,
 * go to the repository in parts. Large snapshot-held ones are rewritten out of the table by
 * comparing each row with the snapshot. If the rewrite answers MostStay, the rows are then removed
 * part by part instead.
 */
#include "sync/synchronization/history/pushed_history_clean_up.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "sync/store/history/history_table_rewrite.h"

namespace com::kurno::sync::synchronization::impl {

namespace {

using store::history::HistorySnapshot;
using sync::data::repository::history::HistoryRepository;

// Parts small enough that the repository removes them row by row, each row looked up alone.
void removeRowByRow(const HistoryRepository& repository, const HistoryOutboxRead& outbox) {
    // Each part stays one below the whole-table threshold, so every removePushed call stays under
    // it. With a threshold of 1000, 2500 rows go as 999, 999 and 502.
    constexpr size_t kPart = HistoryRepository::kWholeTableCleanUpFrom - 1;
    for (size_t first = 0; first < outbox.size(); first += kPart)
        repository.removePushed(outbox.items(first, std::min(kPart, outbox.size() - first)));
}

}  // namespace

void removePushedHistory(const store::history::HistoryQueries& queries, const HistoryRepository& repository,
                         const HistoryOutboxRead& outbox) {
    // An empty outbox opens no transaction and removes nothing.
    if (outbox.size() == 0) return;
    queries.transaction([&] {
        const HistorySnapshot* snapshot = outbox.snapshot();
        if (outbox.size() < HistoryRepository::kWholeTableCleanUpFrom || snapshot == nullptr) {
            removeRowByRow(repository, outbox);
            return;
        }
        // A row is dropped only when its position, uuid, payload and deleted flag all match the
        // snapshot's row at that point.
        const auto rewrite = snapshot->compareInTableOrder([&](HistorySnapshot::Comparison& read) {
            return store::history::rewriteHistoryTableWithout(
                queries, [&](int64_t position, std::string_view uuid, std::string_view payload,
                             bool isDeleted) { return read.holds(position, uuid, payload, isDeleted); });
        });
        // This fallback runs inside the same transaction, so either way the clean-up commits as
        // one.
        if (rewrite == store::history::HistoryTableRewrite::MostStay) removeRowByRow(repository, outbox);
    });
}

}  // namespace com::kurno::sync::synchronization::impl
