#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sync/store/history/history_snapshot.h"
#include "sync/store/history/pending_history_change_entity.h"
#include "sync/store/history/stored_history_row.h"
#include "sync/store/sql/query.h"
#include "sync/store/sql/transacter.h"
#include "sync/store/statement.h"
#include "sync/store/table_write_counter.h"
#include "sync/store/table_writes.h"

namespace com::kurno::sync::store::history {

// The statements of table PendingHistoryChangeEntity. Writes replace a row with the same uuid;
// they are counted in the database too, for a reader in any opening of the store
// (StoredWriteCount).
class HistoryQueries final : public sql::Transacter {
public:
    static constexpr sql::StatementId kGetAllId = statementId(Statement::PendingHistoryChangeGetAll);
    static constexpr sql::StatementId kInsertId = statementId(Statement::PendingHistoryChangeInsert);
    static constexpr sql::StatementId kRemoveAllId = statementId(Statement::PendingHistoryChangeRemoveAll);
    static constexpr sql::StatementId kRemoveUnchangedId =
        statementId(Statement::PendingHistoryChangeRemoveUnchanged);
    static constexpr sql::StatementId kRemoveByUuidId =
        statementId(Statement::PendingHistoryChangeRemoveByUuid);

    static constexpr std::string_view kGetAllSql = "SELECT * FROM PendingHistoryChangeEntity";

    explicit HistoryQueries(std::shared_ptr<sql::SqlDriver> driver)
        : sql::Transacter(driver), writes_(std::move(driver), "PendingHistoryChangeEntity") {}

    sql::Query<PendingHistoryChangeEntity> getAll() const;

    // The same rows through rowFunction(uuid, createdAtMs, payload, isDeleted).
    template <class RowFunction>
    auto getAll(RowFunction rowFunction) const
        -> sql::Query<std::invoke_result_t<RowFunction, std::string, int64_t, std::string, bool>> {
        using Result = std::invoke_result_t<RowFunction, std::string, int64_t, std::string, bool>;
        return sql::Query<Result>(
            driver_, kGetAllId, std::string(kGetAllSql), 0, nullptr,
            [rowFunction](sql::SqlCursor& cursor) {
                return rowFunction(cursor.requireText(0), cursor.requireLong(1), cursor.requireText(2),
                                   cursor.requireFlag(3));
            },
            "History", "getAll");
    }

    // Every row in table order, each as stored (the deleted flag's integer as it is), through
    // visit(StoredHistoryRow&&), without holding the table.
    template <class Visit>
    void forEachStoredRow(Visit visit) const {
        driver_->executeQuery(kGetAllId, kGetAllSql, 0, nullptr, [&](sql::SqlCursor& cursor) {
            while (cursor.next())
                visit(StoredHistoryRow{cursor.requireText(0), cursor.requireLong(1), cursor.requireText(2),
                                       cursor.requireLong(3)});
        });
    }

    // The same rows, each through visit(position, uuid, createdAtMs, payload, isDeleted) with its
    // position in the table (HistorySnapshot's) and the flag's integer as stored; the texts are
    // views valid during the call, so that a whole-table read copies only what it keeps.
    template <class Visit>
    void forEachStoredRowAt(Visit visit) const {
        driver_->executeQuery(std::nullopt,
                              "SELECT rowid, uuid, createdAtMs, payload, isDeleted FROM "
                              "PendingHistoryChangeEntity\nORDER BY rowid",
                              0, nullptr, [&](sql::SqlCursor& cursor) {
                                  while (cursor.next())
                                      visit(cursor.requireLong(0), cursor.requireTextView(1),
                                            cursor.requireLong(2), cursor.requireTextView(3),
                                            cursor.requireLong(4));
                              });
    }

    // The table as it is now, held as it is until the snapshot ends (HistorySnapshot), on a
    // connection of its own; it is fixed at its first query.
    HistorySnapshot openSnapshot() const { return HistorySnapshot(driver_->openReadSnapshot()); }

    // Each of uuids that has a row, through visit(uuid). One statement for the whole list:
    // callers keep lists within SQLite's parameter limit.
    template <class Visit>
    void forEachUuidWithRow(const std::vector<std::string>& uuids, Visit visit) const {
        forEachUuidWithRowOf(uuids, [&](sql::SqlCursor& cursor) {
            while (cursor.next())
                visit(cursor.requireText(0));
        });
    }

    // Each of uuids whose row holds the host's entry as an import queued it, through visit(uuid,
    // payload): a live entry with its own time in createdAtMs, which a reported change never
    // carries. One statement for the whole list: callers keep lists within SQLite's parameter
    // limit.
    template <class Visit>
    void forEachRowQueuedByImport(const std::vector<std::string>& uuids, Visit visit) const {
        forEachRowQueuedByImportOf(uuids, [&](sql::SqlCursor& cursor) {
            while (cursor.next())
                visit(cursor.requireText(0), cursor.requireText(1));
        });
    }

    // The number of rows.
    size_t count() const;
    // The number of rows, counted no further than `limit`.
    size_t countUpTo(size_t limit) const;

    void insert(const std::string& uuid, const std::string& payload, int64_t createdAtMs,
                bool isDeleted) const;
    // Writes a row read by forEachStoredRow back as it was.
    void insert(const StoredHistoryRow& row) const;
    void removeAll() const;
    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeByUuids(const std::vector<std::string>& uuids) const;
    // Removes the row of the same uuid while its payload and deleted flag are still the given
    // row's (the time is not pushed, so it is not compared): a change reported since stays.
    void removeIfUnchanged(const PendingHistoryChangeEntity& row) const;
    // The same for a row held as its three compared values.
    void removeIfUnchanged(std::string_view uuid, std::string_view payload, bool isDeleted) const;

    // How many writes went through this table's statements, through this opening of the store
    // (WriteCount) and as the database counts them (StoredWriteCount).
    TableWrites writesSoFar() const { return writes_.soFar(); }

private:
    void replaceRow(std::string_view uuid, std::string_view payload, int64_t createdAtMs,
                    const std::function<void(sql::SqlStatement&)>& bindFlag) const;
    void forEachUuidWithRowOf(const std::vector<std::string>& uuids, const sql::CursorReader& reader) const;
    void forEachRowQueuedByImportOf(const std::vector<std::string>& uuids,
                                    const sql::CursorReader& reader) const;

    TableWriteCounter writes_;
};

}  // namespace com::kurno::sync::store::history
