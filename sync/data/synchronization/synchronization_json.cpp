// The JSON readers, writers and codec objects of the sync records and actions, compiled once here for all of
// them: one unit, so that the JSON library is compiled once for the folder, not once per record.

#include "sync/data/model/record_json.h"
#include "sync/data/synchronization/pull_response.h"
#include "sync/data/synchronization/push_response.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_error.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/data/synchronization/sync_result.h"
#include "sync/data/synchronization/sync_scope_result.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::synchronization::AllowedHttpWebsiteSyncAction>;
template struct util::RecordJson<data::synchronization::AllowedPopupWebsiteSyncAction>;
template struct util::RecordJson<data::synchronization::BookmarkSyncAction>;
template struct util::RecordJson<data::synchronization::HistorySyncAction>;
template struct util::RecordJson<data::synchronization::PasswordSyncAction>;
template struct util::RecordJson<data::synchronization::PullResponse>;
template struct util::RecordJson<data::synchronization::PushResponse>;
template struct util::RecordJson<data::synchronization::SettingSyncAction>;
template struct util::RecordJson<data::synchronization::SyncError>;
template struct util::RecordJson<data::synchronization::SyncItem>;
template struct util::RecordJson<data::synchronization::SyncResult>;
template struct util::RecordJson<data::synchronization::SyncScopeResult>;
template struct util::RecordJson<data::synchronization::TabSyncAction>;

}  // namespace com::kurno::sync
