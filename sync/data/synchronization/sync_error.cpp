/*
 * Compiles the JSON reading and writing of SyncError once, here.
 */
#include "sync/data/synchronization/sync_error.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::synchronization::SyncError>;

}  // namespace com::kurno::sync
