#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sync/store/sql/placeholders.h"
#include "sync/store/sql/sql_executor.h"

namespace com::kurno::sync::store::history {

// Runs select, which ends in "uuid IN " and is completed with the list's placeholders, with the
// uuids bound to them, on executor: the driver, or a read snapshot. One statement for the whole
// list: callers keep lists within SQLite's parameter limit.
template <class Executor, class Uuids>
void queryAmongUuids(Executor& executor, const std::string& select, const Uuids& uuids,
                     const sql::CursorReader& reader, const std::string& after = "") {
    const std::string sql = select + sql::placeholderList(uuids.size()) + after;
    executor.executeQuery(
        std::nullopt, sql, static_cast<int>(uuids.size()),
        [&uuids](sql::SqlStatement& statement) {
            int position = 1;
            for (const auto& uuid : uuids)
                statement.bindText(position++, std::string_view(uuid));
        },
        reader);
}

// Which of the uuids have a row in the history outbox, as seen by executor.
template <class Executor, class Uuids>
void forEachUuidWithRowIn(Executor& executor, const Uuids& uuids, const sql::CursorReader& reader) {
    queryAmongUuids(executor, "SELECT uuid FROM PendingHistoryChangeEntity\nWHERE uuid IN ", uuids, reader);
}

}  // namespace com::kurno::sync::store::history
