/*
 * Lends each snapshot the kept connection, or a newly opened one, and tracks every loan weakly so
 * close() can reach it; giving back keeps at most one connection, and closing drops the kept one
 * and every live loan's.
 */
#include "sync/store/sql/snapshot_connections.h"

#include <utility>

#include "sync/store/sql/sql_exception.h"

namespace com::kurno::sync::store::sql {

std::shared_ptr<SnapshotConnections::Loan> SnapshotConnections::lend() {
    auto loan = std::make_shared<Loan>();
    {
        const std::lock_guard lock(mutex_);
        if (closed_) throw SqlException("The database is closed");
        // Loans of snapshots that are gone are pruned here, so the list holds only live ones.
        std::erase_if(loans_, [](const std::weak_ptr<Loan>& each) { return each.expired(); });
        loan->connection = std::move(kept_);
        loans_.push_back(loan);
    }
    // Opened after mutex_ is released, so a slow open holds up no other loan or close().
    if (!loan->connection) loan->connection = open_();
    return loan;
}

void SnapshotConnections::giveBack(Loan& loan) noexcept {
    std::unique_ptr<Connection> returned;
    {
        const std::lock_guard loanLock(loan.mutex);
        returned = std::move(loan.connection);
    }
    if (!returned) return;
    returned->releaseMemory();
    const std::lock_guard lock(mutex_);
    // A connection not kept is closed when returned goes out of scope.
    if (!closed_ && !kept_) kept_ = std::move(returned);
}

void SnapshotConnections::close() {
    std::vector<std::shared_ptr<Loan>> open;
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        kept_.reset();
        for (const auto& each : loans_) {
            if (auto loan = each.lock()) open.push_back(std::move(loan));
        }
        loans_.clear();
    }
    // Each loan's mutex is taken only once mutex_ is released, keeping the lock order the header
    // requires.
    for (const auto& loan : open) {
        const std::lock_guard loanLock(loan->mutex);
        loan->connection.reset();
    }
}

}  // namespace com::kurno::sync::store::sql
