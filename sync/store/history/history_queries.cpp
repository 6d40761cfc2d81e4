#include "sync/store/history/history_queries.h"

#include <sqlite3.h>

#include "sync/store/history/row_count_query.h"
#include "sync/store/history/uuids_with_row_query.h"
#include "sync/store/sql/placeholders.h"
#include "sync/store/sql/sql_exception.h"

namespace com::kurno::sync::store::history {

sql::Query<PendingHistoryChangeEntity> HistoryQueries::getAll() const {
    return getAll([](std::string uuid, int64_t createdAtMs, std::string payload, bool isDeleted) {
        return PendingHistoryChangeEntity(std::move(uuid), createdAtMs, std::move(payload), isDeleted);
    });
}

void HistoryQueries::forEachUuidWithRowOf(const std::vector<std::string>& uuids,
                                          const sql::CursorReader& reader) const {
    forEachUuidWithRowIn(*driver_, uuids, reader);
}

void HistoryQueries::forEachRowQueuedByImportOf(const std::vector<std::string>& uuids,
                                                const sql::CursorReader& reader) const {
    queryAmongUuids(*driver_, "SELECT uuid, payload FROM PendingHistoryChangeEntity\nWHERE uuid IN ", uuids,
                    reader, " AND createdAtMs <> 0 AND isDeleted = 0");
}

size_t HistoryQueries::count() const {
    return countRowsIn(*driver_);
}

size_t HistoryQueries::countUpTo(size_t limit) const {
    size_t rows = 0;
    driver_->executeQuery(
        std::nullopt, "SELECT COUNT(*) FROM (SELECT 1 FROM PendingHistoryChangeEntity LIMIT ?)", 1,
        [&](sql::SqlStatement& statement) { statement.bindLong(1, static_cast<int64_t>(limit)); },
        [&](sql::SqlCursor& cursor) {
            if (cursor.next()) rows = static_cast<size_t>(cursor.requireLong(0));
        });
    return rows;
}

// A row of the same uuid goes first, then the new row takes the next place at the table's end,
// as a REPLACE would leave them. Plain statements rather than one REPLACE: inside a longer
// transaction a REPLACE makes SQLite copy every page it touches into a statement journal first,
// each copy enciphered again, which doubles the cost of a large import. Most rows are new, so the
// insert is tried first: refused for the uuid, it has changed nothing, and the removal and the
// insert then run as they would have from the start; a new row is spared the removal's search of
// the uuid index.
void HistoryQueries::replaceRow(std::string_view uuid, std::string_view payload, int64_t createdAtMs,
                                const std::function<void(sql::SqlStatement&)>& bindFlag) const {
    const auto insertRow = [&] {
        driver_->execute(kInsertId,
                         "INSERT INTO PendingHistoryChangeEntity (uuid, payload, createdAtMs, "
                         "isDeleted)\nVALUES (?, ?, ?, ?)",
                         4, [&](sql::SqlStatement& statement) {
                             statement.bindText(1, uuid);
                             statement.bindText(2, payload);
                             statement.bindLong(3, createdAtMs);
                             bindFlag(statement);
                         });
    };
    writes_.write([&] {
        try {
            insertRow();
            return;
        } catch (const sql::SqlException& refused) {
            if (refused.resultCode() != SQLITE_CONSTRAINT) throw;
        }
        driver_->execute(kRemoveByUuidId, "DELETE FROM PendingHistoryChangeEntity\nWHERE uuid = ?", 1,
                         [&](sql::SqlStatement& statement) { statement.bindText(1, uuid); });
        insertRow();
    });
}

void HistoryQueries::insert(const std::string& uuid, const std::string& payload, int64_t createdAtMs,
                            bool isDeleted) const {
    replaceRow(uuid, payload, createdAtMs,
               [&](sql::SqlStatement& statement) { statement.bindBoolean(4, isDeleted); });
}

// The flag goes back exactly as it was stored.
void HistoryQueries::insert(const StoredHistoryRow& row) const {
    replaceRow(row.uuid, row.payload, row.createdAtMs,
               [&](sql::SqlStatement& statement) { statement.bindLong(4, row.isDeleted); });
}

void HistoryQueries::removeAll() const {
    writes_.write(
        [&] { driver_->execute(kRemoveAllId, "DELETE FROM PendingHistoryChangeEntity", 0, nullptr); });
}

void HistoryQueries::removeByUuids(const std::vector<std::string>& uuids) const {
    writes_.write([&] { sql::deleteWhereUuidIn(*driver_, "PendingHistoryChangeEntity", uuids); });
}

void HistoryQueries::removeIfUnchanged(const PendingHistoryChangeEntity& row) const {
    removeIfUnchanged(row.uuid(), row.payload(), row.isDeleted());
}

void HistoryQueries::removeIfUnchanged(std::string_view uuid, std::string_view payload,
                                       bool isDeleted) const {
    // The flag is compared as it reads (true only for 1), so a row always matches itself.
    writes_.write([&] {
        driver_->execute(kRemoveUnchangedId,
                         "DELETE FROM PendingHistoryChangeEntity\nWHERE uuid = ? AND payload = ? AND "
                         "(isDeleted = 1) = ?",
                         3, [&](sql::SqlStatement& statement) {
                             statement.bindText(1, uuid);
                             statement.bindText(2, payload);
                             statement.bindBoolean(3, isDeleted);
                         });
    });
}

}  // namespace com::kurno::sync::store::history
