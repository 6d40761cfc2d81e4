#pragma once

#include "sync/store/history/history_queries.h"
#include "sync/store/repository/history/history_repository.h"
#include "sync/synchronization/history/history_outbox_read.h"

namespace com::kurno::sync::synchronization::impl {

// The clean-up after a push of the outbox a run read: removes each row that still holds what was
// read of it (the same uuid, payload and deleted flag), and leaves every other row exactly as it
// is, where it is in the table's order, all in one transaction: the same rows as
// HistoryRepository::removePushed of the items made of the outbox, without making every item at
// once. A large clean-up reads the table once and rewrites it (rewriteHistoryTableWithout), each
// row compared with the snapshot the outbox is held in, read once alongside.
void removePushedHistory(const store::history::HistoryQueries& queries,
                         const sync::data::repository::history::HistoryRepository& repository,
                         const HistoryOutboxRead& outbox);

}  // namespace com::kurno::sync::synchronization::impl
