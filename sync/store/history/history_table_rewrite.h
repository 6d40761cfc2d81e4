#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sync/store/history/history_queries.h"
#include "sync/store/history/stored_history_row.h"

namespace com::kurno::sync::store::history {

enum class HistoryTableRewrite {
    NothingGoes,  // no row goes: the table is left as it is
    Rewritten,    // the rows that go are gone, the others written back
    MostStay,     // more rows stay than go: the table is left as it is, for a removal row by row
};

// Removes every row that goes(position, uuid, payload, isDeleted) accepts (asked in table order;
// the flag as it reads: true only for 1) by reading the table once, clearing it and writing back
// the rows that stay, each exactly as stored and in the order read, which is the order every
// later read of the table sees: each new row lands after all of them, as it would have. Clearing
// costs far less than one indexed delete per row when most rows go; when fewer go than stay it
// leaves the table alone. Only the rows that stay are copied. Run it in a transaction.
template <class Goes>
HistoryTableRewrite rewriteHistoryTableWithout(const HistoryQueries& queries, Goes goes) {
    std::vector<StoredHistoryRow> staying;
    size_t going = 0;
    queries.forEachStoredRowAt([&](int64_t position, std::string_view uuid, int64_t createdAtMs,
                                   std::string_view payload, int64_t isDeleted) {
        if (goes(position, uuid, payload, isDeleted == 1)) {
            ++going;
        } else {
            staying.push_back(
                StoredHistoryRow{std::string(uuid), createdAtMs, std::string(payload), isDeleted});
        }
    });
    if (going == 0) return HistoryTableRewrite::NothingGoes;
    if (staying.size() > going) return HistoryTableRewrite::MostStay;
    queries.removeAll();
    for (const auto& row : staying)
        queries.insert(row);
    return HistoryTableRewrite::Rewritten;
}

}  // namespace com::kurno::sync::store::history
