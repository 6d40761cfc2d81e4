#pragma once

#include <cstdint>
#include <string>

namespace com::kurno::sync::store::history {

// A row of table PendingHistoryChangeEntity exactly as stored, to be written back unchanged: the
// deleted flag keeps its integer (PendingHistoryChangeEntity reads any value but 1 as false).
struct StoredHistoryRow {
    std::string uuid;
    int64_t createdAtMs = 0;
    std::string payload;
    int64_t isDeleted = 0;
};

}  // namespace com::kurno::sync::store::history
