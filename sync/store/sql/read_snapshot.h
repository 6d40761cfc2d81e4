#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "sync/store/sql/snapshot_connections.h"
#include "sync/store/sql/sql_executor.h"

namespace com::kurno::sync::store::sql {

// A read of the database that sees it exactly as it was at its first query until the object
// ends, on a connection of its own (SqlDriver::openReadSnapshot): the driver's writer goes on
// committing meanwhile, since the write-ahead log keeps every page version the snapshot may still
// read, and the driver's reader stays free for everyone else. Queries only. Used by one thread at
// a time; a query may run inside the reader of another. Once the driver has closed, every query
// fails.
class ReadSnapshot final {
public:
    ReadSnapshot(std::shared_ptr<SnapshotConnections> connections,
                 std::function<void(std::string_view)> observer);
    // Ends the read and hands the connection back for the next snapshot.
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // Runs a query and hands its rows to reader; the cursor is closed when reader returns.
    void executeQuery(StatementId id, std::string_view sql, int parameterCount, const Binder& binder,
                      const CursorReader& reader);

private:
    void observe(std::string_view sql) const {
        if (observer_) observer_(sql);
    }
    void endRead() noexcept;

    std::shared_ptr<SnapshotConnections> connections_;
    std::shared_ptr<SnapshotConnections::Loan> loan_;
    std::function<void(std::string_view)> observer_;
    bool reading_ = false;
};

}  // namespace com::kurno::sync::store::sql
