#pragma once

#include <cstddef>

#include "sync/store/sql/sql_executor.h"
#include "sync/store/statement.h"

namespace com::kurno::sync::store::history {

// How many rows the history outbox holds, as seen by executor: the driver, or a read snapshot.
template <class Executor>
size_t countRowsIn(Executor& executor) {
    size_t rows = 0;
    executor.executeQuery(statementId(Statement::PendingHistoryChangeCount),
                          "SELECT COUNT(*) FROM PendingHistoryChangeEntity", 0, nullptr,
                          [&](sql::SqlCursor& cursor) {
                              if (cursor.next()) rows = static_cast<size_t>(cursor.requireLong(0));
                          });
    return rows;
}

}  // namespace com::kurno::sync::store::history
