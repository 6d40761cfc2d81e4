#include "sync/store/sql/read_snapshot.h"

#include <exception>
#include <utility>

#include "sync/store/sql/sql_exception.h"

namespace com::kurno::sync::store::sql {

ReadSnapshot::ReadSnapshot(std::shared_ptr<SnapshotConnections> connections,
                           std::function<void(std::string_view)> observer)
    : connections_(std::move(connections)), loan_(connections_->lend()), observer_(std::move(observer)) {}

ReadSnapshot::~ReadSnapshot() {
    endRead();
    connections_->giveBack(*loan_);
}

// The read begins at the first query rather than at BEGIN, which takes no lock of its own.
void ReadSnapshot::executeQuery(StatementId id, std::string_view sql, int parameterCount,
                                const Binder& binder, const CursorReader& reader) {
    const std::lock_guard lock(loan_->mutex);
    if (!loan_->connection) throw SqlException("The database is closed");
    if (!reading_) {
        observe("BEGIN;");
        loan_->connection->execute("BEGIN;");
        reading_ = true;
    }
    observe(sql);
    loan_->connection->executeQuery(id, sql, parameterCount, binder, reader);
}

// A connection that cannot end its read is not kept: the next snapshot would see this one's.
void ReadSnapshot::endRead() noexcept {
    const std::lock_guard lock(loan_->mutex);
    if (!reading_ || !loan_->connection) return;
    try {
        observe("COMMIT;");
        loan_->connection->execute("COMMIT;");
    } catch (const std::exception&) {
        loan_->connection.reset();
    }
}

}  // namespace com::kurno::sync::store::sql
