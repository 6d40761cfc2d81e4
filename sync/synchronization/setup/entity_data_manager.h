#pragma once

#include <functional>
#include <vector>

#include "sync/data/model/object.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/store/table_writes.h"

namespace com::kurno::sync::synchronization::setup {

// Knows where one scope keeps its local sync state: it can forget that state, and it can queue
// the host's current data for the first upload.
class EntityDataManager : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.setup.EntityDataManager", util::Object)

    virtual data::synchronization::SyncScope scope() const = 0;
    // Empties the scope's tables and forgets its server offsets; stops at the first failing step.
    virtual void clearData() = 0;
    // Queues the host's current data of the scope for upload, or does nothing for scopes that
    // upload their whole state at every sync.
    virtual void performInitialSetup() = 0;
    // The writes of a reset, for one transaction.
    using ResetWrites = std::function<void()>;

    // Starts the scope over from the start of the server's log, as when the server refuses its
    // offset as stale: forgets the offsets and what was last synchronized and queues the host's
    // data again, but keeps every local change still waiting to be pushed. The log read again
    // still holds the versions those changes replaced, deletions above all. The host's data is
    // read here, before any transaction: a browser's read may wait for its own thread while that
    // thread reports a change, and the report waits for the store. Answers the writes.
    virtual ResetWrites readHostForReset() = 0;
    // How many writes the outboxes the host's reports fill have seen, through any opening of the
    // store (another thread's engine reports through an opening of its own): when they moved while
    // the host was read, what was read may be older than a reported change. None for scopes whose
    // reset reads nothing of the host.
    virtual std::vector<store::TableWrites> outboxWrites() const { return {}; }
};

}  // namespace com::kurno::sync::synchronization::setup
