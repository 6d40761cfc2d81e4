#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "sync/store/sql/sql_statement.h"

namespace com::kurno::sync::store::sql {

// Identity of a fixed statement text: the layer keeps such statements prepared per connection.
// Statements built per call (a list delete) have none and are prepared anew every time.
using StatementId = std::optional<int32_t>;
using Binder = std::function<void(SqlStatement&)>;
using CursorReader = std::function<void(SqlCursor&)>;

// Runs statements: the driver, or one connection while it is being set up (schema creation).
class SqlExecutor {
public:
    virtual ~SqlExecutor() = default;

    // Runs the statement to completion; a null binder binds nothing.
    virtual void execute(StatementId id, std::string_view sql, int parameterCount, const Binder& binder) = 0;
    void execute(std::string_view sql) { execute(std::nullopt, sql, 0, nullptr); }

    // Runs a query and hands its rows to reader; the cursor is closed when reader returns.
    virtual void executeQuery(StatementId id, std::string_view sql, int parameterCount, const Binder& binder,
                              const CursorReader& reader) = 0;
};

}  // namespace com::kurno::sync::store::sql
