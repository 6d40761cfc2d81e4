/*
 * Compiles the JSON reading and writing of all seven sync action kinds here, with one explicit
 * instantiation per kind, so each is built once in this translation unit.
 */
#include "sync/data/synchronization/sync_action.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::synchronization::AllowedHttpWebsiteSyncAction>;
template struct util::RecordJson<data::synchronization::AllowedPopupWebsiteSyncAction>;
template struct util::RecordJson<data::synchronization::BookmarkSyncAction>;
template struct util::RecordJson<data::synchronization::HistorySyncAction>;
template struct util::RecordJson<data::synchronization::PasswordSyncAction>;
template struct util::RecordJson<data::synchronization::SettingSyncAction>;
template struct util::RecordJson<data::synchronization::TabSyncAction>;

}  // namespace com::kurno::sync
