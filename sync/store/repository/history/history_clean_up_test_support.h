#pragma once

// The outbox a history clean-up runs against, for the tests of both its callers: the rows a run
// read, then what the host wrote while the run went on, and the check of what must be left.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "sync/store/history/history_queries.h"
#include "sync/store/history/stored_history_row.h"
#include "sync/store/repository/history/history_repository.h"

namespace com::kurno::sync::data::repository::history {

struct HistoryCleanUpCase {
    size_t rowsRead;
    size_t rewrittenEvery;  // every so many rows read are rewritten; 0 for the few below
};

// A few rows; as many as make the clean-up rewrite the table; as many again, most rewritten.
inline std::vector<HistoryCleanUpCase> historyCleanUpCases() {
    constexpr size_t kLarge = HistoryRepository::kWholeTableCleanUpFrom;
    return {{10, 0}, {kLarge, 0}, {kLarge, 1}};
}

// Fills the emptied outbox with the rows a run reads: "h<i>" with payload "p<i>", every other one
// deleted.
inline void fillOutboxReadByTheRun(const store::history::HistoryQueries& queries, size_t rows) {
    queries.transaction([&] {
        for (size_t i = 0; i < rows; ++i)
            queries.insert("h" + std::to_string(i), "p" + std::to_string(i), static_cast<int64_t>(i),
                           i % 2 == 1);
    });
}

// Writes what the host changes after the read: a new payload, a row not read, only a new deleted
// flag, a flag stored as another integer than 0 or 1, two rows rewritten exactly as read, and
// with `rewrittenEvery` most of the table. Answers the rows the clean-up must leave, in order.
inline std::vector<store::history::StoredHistoryRow> writeDuringTheRun(
    const store::history::HistoryQueries& queries, const HistoryCleanUpCase& each) {
    using store::history::StoredHistoryRow;
    std::vector<StoredHistoryRow> written;
    const auto write = [&](StoredHistoryRow row) {
        queries.insert(row);
        std::erase_if(written, [&](const StoredHistoryRow& earlier) { return earlier.uuid == row.uuid; });
        written.push_back(std::move(row));
    };
    write({"h3", 30, "p3 edited", 1});
    write({"new", 40, "p-new", 0});
    write({"h4", 41, "p4", 1});         // only the flag
    write({"h6", 42, "p6 edited", 2});  // a flag stored as 2
    write({"h2", 43, "p2", 0});         // rewritten as it was: goes with the push
    write({"h5", 44, "p5", 1});         // the same
    queries.transaction([&] {
        for (size_t i = 7; each.rewrittenEvery != 0 && i < each.rowsRead; i += each.rewrittenEvery)
            write({"h" + std::to_string(i), 50, "p" + std::to_string(i) + " edited", 0});
    });
    std::erase_if(written, [](const StoredHistoryRow& row) { return row.uuid == "h2" || row.uuid == "h5"; });
    return written;
}

inline void expectOutboxHolds(const store::history::HistoryQueries& queries,
                              const std::vector<store::history::StoredHistoryRow>& expected) {
    std::vector<store::history::StoredHistoryRow> remaining;
    queries.forEachStoredRow(
        [&](store::history::StoredHistoryRow&& row) { remaining.push_back(std::move(row)); });
    ASSERT_EQ(remaining.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(
            std::tie(remaining[i].uuid, remaining[i].createdAtMs, remaining[i].payload,
                     remaining[i].isDeleted),
            std::tie(expected[i].uuid, expected[i].createdAtMs, expected[i].payload, expected[i].isDeleted))
            << i;
    }
}

}  // namespace com::kurno::sync::data::repository::history
