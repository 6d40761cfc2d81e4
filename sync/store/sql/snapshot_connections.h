#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "sync/store/sql/connection.h"

namespace com::kurno::sync::store::sql {

// The connections of a driver's read snapshots (ReadSnapshot): one is lent to each snapshot while
// it lasts, and one is kept when a snapshot ends, for the next. A keyed connection derives its key
// at its first read, which costs tens of milliseconds; a snapshot a run would otherwise pay that
// every time. Shared by the driver and its snapshots, so that a snapshot that outlives the driver
// finds its connection closed, never gone.
class SnapshotConnections {
public:
    // A connection lent to one snapshot. Its mutex is held for each use, and by close() while it
    // closes the connection; no connection is left once the driver has closed.
    struct Loan {
        std::recursive_mutex mutex;
        std::unique_ptr<Connection> connection;
    };

    using Opener = std::function<std::unique_ptr<Connection>()>;

    explicit SnapshotConnections(Opener open) : open_(std::move(open)) {}

    // The kept connection, or a new one; fails once closed.
    std::shared_ptr<Loan> lend();
    // Takes back the connection of a loan whose snapshot has ended its read and keeps it, unless
    // one is kept already or the driver has closed, when it closes.
    void giveBack(Loan& loan) noexcept;
    // Closes every connection, lent or kept; later loans fail.
    void close();

private:
    std::mutex mutex_;  // never held while a loan's mutex is taken
    Opener open_;
    bool closed_ = false;
    std::unique_ptr<Connection> kept_;
    std::vector<std::weak_ptr<Loan>> loans_;
};

}  // namespace com::kurno::sync::store::sql
