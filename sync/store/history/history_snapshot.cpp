/*
 * Serves HistorySnapshot's reads from its own read snapshot. Comparison walks one ordered read of
 * the snapshot (readInOrder, by rowid) forward alongside the caller's rows, and falls back to a
 * lookup by uuid (holdsRow) when no snapshot row sits at that position with that uuid. Positions
 * passed to holds must not decrease, since the read never moves back.
 */
#include "sync/store/history/history_snapshot.h"

#include "sync/store/history/row_count_query.h"
#include "sync/store/history/uuids_with_row_query.h"

namespace com::kurno::sync::store::history {

size_t HistorySnapshot::count() const {
    return countRowsIn(*snapshot_);
}

void HistorySnapshot::forEachUuidWithRowOf(const std::vector<std::string_view>& uuids,
                                           const sql::CursorReader& reader) const {
    forEachUuidWithRowIn(*snapshot_, uuids, reader);
}

void HistorySnapshot::readInOrder(const sql::CursorReader& reader) const {
    snapshot_->executeQuery(
        std::nullopt,
        "SELECT rowid, uuid, payload, isDeleted FROM PendingHistoryChangeEntity\nORDER BY rowid", 0, nullptr,
        reader);
}

bool HistorySnapshot::Comparison::holds(int64_t position, std::string_view uuid, std::string_view payload,
                                        bool isDeleted) {
    // A uuid has one row at most, so the row found under it is the one to compare.
    if (reachPosition(position) && inOrder_.requireLong(0) == position && inOrder_.requireTextView(1) == uuid)
        return inOrder_.requireTextView(2) == payload && inOrder_.requireFlag(3) == isDeleted;
    // No pairing, e.g. snapshot rowids 2 and 5 asked about position 3: the read stops at 5, so the
    // row is looked up by uuid instead.
    return snapshot_.holdsRow(uuid, payload, isDeleted);
}

bool HistorySnapshot::Comparison::reachPosition(int64_t position) {
    // The first next() is deferred to the first call, so an empty snapshot ends the read there.
    if (!started_) {
        started_ = true;
        ended_ = !inOrder_.next();
    }
    while (!ended_ && inOrder_.requireLong(0) < position)
        ended_ = !inOrder_.next();
    return !ended_;
}

bool HistorySnapshot::holdsRow(std::string_view uuid, std::string_view payload, bool isDeleted) const {
    bool holds = false;
    snapshot_->executeQuery(
        kGetByUuidId, "SELECT payload, isDeleted FROM PendingHistoryChangeEntity\nWHERE uuid = ?", 1,
        [&](sql::SqlStatement& statement) { statement.bindText(1, uuid); },
        [&](sql::SqlCursor& cursor) {
            // A uuid without a row leaves next() false, so holds stays false.
            holds =
                cursor.next() && cursor.requireTextView(0) == payload && cursor.requireFlag(1) == isDeleted;
        });
    return holds;
}

}  // namespace com::kurno::sync::store::history
