#include "sync/store/history/history_queries.h"

#include "sync/store/sql/placeholders.h"

namespace com::kurno::sync::store::history {

sql::Query<PendingHistoryChangeEntity> HistoryQueries::getAll() const {
    return getAll([](std::string uuid, int64_t createdAtMs, std::string payload, bool isDeleted) {
        return PendingHistoryChangeEntity(std::move(uuid), createdAtMs, std::move(payload), isDeleted);
    });
}

// A row of the same uuid goes first, then the new row takes the next place at the table's end,
// as a REPLACE would leave them. Two plain statements rather than one REPLACE: inside a longer
// transaction a REPLACE makes SQLite copy every page it touches into a statement journal first,
// each copy enciphered again, which doubles the cost of a large import.
void HistoryQueries::insert(const std::string& uuid, const std::string& payload, int64_t createdAtMs,
                            bool isDeleted) const {
    transaction([&] {
        driver_->execute(
            kRemoveByUuidId, "DELETE FROM PendingHistoryChangeEntity\nWHERE uuid = ?", 1,
            [&](sql::SqlStatement& statement) { statement.bindText(1, std::string_view(uuid)); });
        driver_->execute(kInsertId,
                         "INSERT INTO PendingHistoryChangeEntity (uuid, payload, createdAtMs, "
                         "isDeleted)\nVALUES (?, ?, ?, ?)",
                         4, [&](sql::SqlStatement& statement) {
                             statement.bindText(1, std::string_view(uuid));
                             statement.bindText(2, std::string_view(payload));
                             statement.bindLong(3, createdAtMs);
                             statement.bindBoolean(4, isDeleted);
                         });
    });
}

void HistoryQueries::removeAll() const {
    driver_->execute(kRemoveAllId, "DELETE FROM PendingHistoryChangeEntity", 0, nullptr);
}

void HistoryQueries::removeByUuids(const std::vector<std::string>& uuids) const {
    sql::deleteWhereUuidIn(*driver_, "PendingHistoryChangeEntity", uuids);
}

void HistoryQueries::removeIfUnchanged(const PendingHistoryChangeEntity& row) const {
    // The flag is compared as it reads (true only for 1), so a row always matches itself.
    driver_->execute(kRemoveUnchangedId,
                     "DELETE FROM PendingHistoryChangeEntity\nWHERE uuid = ? AND payload = ? AND "
                     "(isDeleted = 1) = ?",
                     3, [&](sql::SqlStatement& statement) {
                         statement.bindText(1, std::string_view(row.uuid()));
                         statement.bindText(2, std::string_view(row.payload()));
                         statement.bindBoolean(3, row.isDeleted());
                     });
}

}  // namespace com::kurno::sync::store::history
