#pragma once

#include <string_view>
#include <unordered_set>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/synchronization/history/history_outbox_read.h"

namespace com::kurno::sync::synchronization::impl {

// A run whose push reached the server but whose reply never came back stores nothing: its changes
// stay queued, and the next run pulls them back from its old offset as if another device had made
// them. When another item of the entry came after that echo, the server's last word is newer than
// the queued change, and pushing the change again would undo it on every device (an entry another
// device deleted after it had seen it would come back). Such a queued change gives way: the pulled
// version wins, as on every other device. A change the user made after that push differs from the
// echo and is still pushed. An identical change of another device is taken for an echo too, which
// still leaves this device on the server's last word like every other.
//
// Answers, among the entries with a row read (queued), the rows read that a pulled item repeats
// exactly (payload and deleted flag) before the entry's last pulled item, which differs from them.
std::vector<sync::data::synchronization::SyncItem> overtakenQueuedChanges(
    const std::vector<sync::data::synchronization::SyncItem>& pulled,
    const std::unordered_set<std::string_view>& queued, const HistoryOutboxRead& outbox);

}  // namespace com::kurno::sync::synchronization::impl
