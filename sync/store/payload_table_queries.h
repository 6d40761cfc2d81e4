/*
 * Provides read, write and clear for any table whose rows have the uuid, payload and deleted-flag
 * shape. It is parameterised by the row type and by the statement ids in Statements. TableQueries
 * supplies the table name, the ids and the selectAll SQL. getAll builds a Query that maps columns
 * 0 to 2, and insert runs its statement inside write(), as removeIfUnchanged in the outbox
 * subclass also does.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "sync/store/sql/query.h"
#include "sync/store/table_queries.h"

namespace com::kurno::sync::store {

// The statements of a table of payload rows (uuid, payload, isDeleted): read every row, write
// one (replacing a row with the same uuid), clear.
template <class Row, TableStatements Statements>
class PayloadTableQueries : public TableQueries<Row, Statements> {
    using Base = TableQueries<Row, Statements>;

public:
    using Base::Base;

    // Row must be constructible from (string, string, bool), as PayloadRow's constructor is.
    sql::Query<Row> getAll() const {
        return getAll([](std::string uuid, std::string payload, bool isDeleted) {
            return Row(std::move(uuid), std::move(payload), isDeleted);
        });
    }

    // The same rows through rowFunction(uuid, payload, isDeleted).
    template <class RowFunction>
    auto getAll(RowFunction rowFunction) const
        -> sql::Query<std::invoke_result_t<RowFunction, std::string, std::string, bool>> {
        using Result = std::invoke_result_t<RowFunction, std::string, std::string, bool>;
        // The query has no parameters, so the binder is null; the table name is copied into a
        // string to label the query.
        return sql::Query<Result>(
            this->driver_, Base::kGetAllId, Base::selectAll(), 0, nullptr,
            [rowFunction](sql::SqlCursor& cursor) {
                // Depends on selectAll yielding uuid, payload and isDeleted in that order;
                // requireFlag turns column 2 into a bool.
                return rowFunction(cursor.requireText(0), cursor.requireText(1), cursor.requireFlag(2));
            },
            std::string(Base::table()), "getAll");
    }

    void insert(const std::string& uuid, const std::string& payload, bool isDeleted) const {
        // A function-local static is built once for each template instantiation, so each table
        // gets its own SQL text, and C++ initialises it only once even across threads.
        static const std::string statement =
            "REPLACE INTO " + std::string(Base::table()) + " (uuid, payload, isDeleted)\nVALUES (?, ?, ?)";
        this->write([&] {
            this->driver_->execute(Base::kInsertId, statement, 3, [&](sql::SqlStatement& bound) {
                bound.bindText(1, std::string_view(uuid));
                bound.bindText(2, std::string_view(payload));
                // The flag is bound as a boolean, mirroring requireFlag on the read side.
                bound.bindBoolean(3, isDeleted);
            });
        });
    }
};

}  // namespace com::kurno::sync::store
