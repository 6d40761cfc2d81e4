#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sync/store/sql/read_snapshot.h"
#include "sync/store/statement.h"

namespace com::kurno::sync::store::history {

// Table PendingHistoryChangeEntity as a read snapshot holds it (sql::ReadSnapshot): exactly the
// rows it had at the snapshot's first query, in their order, however it changes meanwhile. Rows
// are placed by their position in the table (SQLite's rowid, which orders every read of it).
class HistorySnapshot {
public:
    static constexpr sql::StatementId kGetAfterId = statementId(Statement::PendingHistoryChangeGetAfter);
    static constexpr sql::StatementId kGetByUuidId = statementId(Statement::PendingHistoryChangeGetByUuid);
    // Before every row's position.
    static constexpr int64_t kBeforeFirst = std::numeric_limits<int64_t>::min();

    explicit HistorySnapshot(std::unique_ptr<sql::ReadSnapshot> snapshot) : snapshot_(std::move(snapshot)) {}

    // The number of rows.
    size_t count() const;

    // At most `limit` rows from the first after position `after` on, in table order, each through
    // visit(position, uuid, payload, isDeleted); the texts are valid during the call, the flag as
    // it reads (true only for 1).
    template <class Visit>
    void forEachRowAfter(int64_t after, size_t limit, Visit visit) const {
        snapshot_->executeQuery(
            kGetAfterId,
            "SELECT rowid, uuid, payload, isDeleted FROM PendingHistoryChangeEntity\nWHERE rowid > ?\n"
            "ORDER BY rowid\nLIMIT ?",
            2,
            [&](sql::SqlStatement& statement) {
                statement.bindLong(1, after);
                statement.bindLong(2, static_cast<int64_t>(limit));
            },
            [&](sql::SqlCursor& cursor) {
                while (cursor.next())
                    visit(cursor.requireLong(0), cursor.requireTextView(1), cursor.requireTextView(2),
                          cursor.requireFlag(3));
            });
    }

    // Each of uuids that has a row, through visit(uuid), a view valid during the call. One
    // statement for the whole list: callers keep lists within SQLite's parameter limit.
    template <class Visit>
    void forEachUuidWithRow(const std::vector<std::string_view>& uuids, Visit visit) const {
        forEachUuidWithRowOf(uuids, [&](sql::SqlCursor& cursor) {
            while (cursor.next())
                visit(cursor.requireTextView(0));
        });
    }

    // Whether the uuid's row holds the payload and the deleted flag (as it reads); false when the
    // uuid has no row.
    bool holdsRow(std::string_view uuid, std::string_view payload, bool isDeleted) const;

    // Whether the snapshot holds a row of a uuid with a payload and deleted flag (as it reads),
    // asked about rows of the table as it is now, in table order: a row still where the snapshot
    // had it is paired with the snapshot's row in one read of the snapshot alongside; any other
    // (one the host wrote since) is looked up by its uuid.
    class Comparison {
    public:
        bool holds(int64_t position, std::string_view uuid, std::string_view payload, bool isDeleted);

    private:
        friend class HistorySnapshot;
        Comparison(const HistorySnapshot& snapshot, sql::SqlCursor& inOrder)
            : snapshot_(snapshot), inOrder_(inOrder) {}
        // Moves the read alongside to the first row at or after position; false when none is.
        bool reachPosition(int64_t position);

        const HistorySnapshot& snapshot_;
        sql::SqlCursor& inOrder_;
        bool started_ = false;
        bool ended_ = false;
    };

    // Answers body(Comparison&).
    template <class Body>
    auto compareInTableOrder(Body body) const -> std::invoke_result_t<Body&, Comparison&> {
        std::optional<std::invoke_result_t<Body&, Comparison&>> result;
        readInOrder([&](sql::SqlCursor& cursor) {
            Comparison comparison(*this, cursor);
            result.emplace(body(comparison));
        });
        return std::move(*result);
    }

private:
    void forEachUuidWithRowOf(const std::vector<std::string_view>& uuids,
                              const sql::CursorReader& reader) const;
    void readInOrder(const sql::CursorReader& reader) const;

    std::unique_ptr<sql::ReadSnapshot> snapshot_;
};

}  // namespace com::kurno::sync::store::history
