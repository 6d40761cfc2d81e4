/*
 * Declares the offset table's statements on top of Transacter, which holds the driver_ every
 * statement runs on. Reads come back as sql::Query objects built from a statement id, the SQL, a
 * binder and a row mapper, while writes execute directly on the driver. Each statement id is fixed
 * at compile time from the Statement enum.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "sync/store/internal/offset.h"
#include "sync/store/sql/query.h"
#include "sync/store/sql/transacter.h"
#include "sync/store/statement.h"

namespace com::kurno::sync::store::internal {

// The statements of table offset: one server cursor per entity name.
class OffsetQueries final : public sql::Transacter {
public:
    // Each id pairs one SQL text with a stable identity that is passed to the driver or the Query.
    static constexpr sql::StatementId kGetOffsetId = statementId(Statement::OffsetGet);
    static constexpr sql::StatementId kInsertOffsetId = statementId(Statement::OffsetInsert);
    static constexpr sql::StatementId kRemoveAllId = statementId(Statement::OffsetRemoveAll);

    // Shares ownership of the driver with any other query set built on it.
    explicit OffsetQueries(std::shared_ptr<sql::SqlDriver> driver) : sql::Transacter(std::move(driver)) {}

    // The row of that key (at most one: the key is the primary key).
    sql::Query<Offset> getOffset(const std::string& entity_key) const;
    // The result type is whatever rowFunction returns for (key, value); for example, a lambda
    // returning value.has_value() yields a Query<bool>.
    template <class RowFunction>
    auto getOffset(const std::string& entity_key, RowFunction rowFunction) const
        -> sql::Query<std::invoke_result_t<RowFunction, std::string, std::optional<std::string>>> {
        using Result = std::invoke_result_t<RowFunction, std::string, std::optional<std::string>>;
        // Arguments, in order: driver, id, SQL, one parameter, binder, row mapper, then the table
        // and method names that label the query.
        return sql::Query<Result>(
            driver_, kGetOffsetId, "SELECT * FROM offset\nWHERE entity_key = ?", 1,
            [entity_key](sql::SqlStatement& statement) {
                // entity_key is captured by value, so the Query never points into the caller's
                // string.
                statement.bindText(1, std::string_view(entity_key));
            },
            [rowFunction](sql::SqlCursor& cursor) {
                // Relies on SELECT * giving entity_key first and offset_value second; the value is
                // read as possibly NULL.
                return rowFunction(cursor.requireText(0), cursor.getText(1));
            },
            "Offset", "getOffset");
    }

    // An absent value is stored as NULL.
    void insertOffset(const std::string& entity_key, const std::optional<std::string>& offset_value) const;
    // Deletes every row of the table.
    void removeAll() const;
};

}  // namespace com::kurno::sync::store::internal
