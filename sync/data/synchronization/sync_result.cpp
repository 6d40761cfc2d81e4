/*
 * Explicitly instantiates the JSON reader, writer and codec of SyncResult in this unit.
 */
#include "sync/data/synchronization/sync_result.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::synchronization::SyncResult>;

}  // namespace com::kurno::sync
