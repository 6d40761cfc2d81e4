#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sync/store/history/history_queries.h"
#include "sync/store/history/stored_history_row.h"

namespace com::kurno::sync::store::history {

enum class HistoryTableRewrite {
    NothingGoes,  // no row goes: the table is left as it is
    Rewritten,    // the rows that go are gone, the others written back
    MostStay,     // more rows stay than go: the table is left as it is, for a removal row by row
};

// Removes every row that goes(uuid, payload, isDeleted) accepts (the flag as it reads: true only
// for 1) by reading the table once, clearing it and writing back the rows that stay, each exactly
// as stored and in the order read, which is the order every later read of the table sees: each
// new row lands after all of them, as it would have. Clearing costs far less than one indexed
// delete per row when most rows go; when fewer go than stay it leaves the table alone. Run it in
// a transaction.
template <class Goes>
HistoryTableRewrite rewriteHistoryTableWithout(const HistoryQueries& queries, Goes goes) {
    std::vector<StoredHistoryRow> staying;
    size_t going = 0;
    queries.forEachStoredRow([&](StoredHistoryRow&& row) {
        if (goes(row.uuid, row.payload, row.isDeleted == 1)) {
            ++going;
        } else {
            staying.push_back(std::move(row));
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
