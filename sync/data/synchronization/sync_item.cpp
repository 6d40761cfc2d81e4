/*
 * Compiles the JSON reading and writing of SyncItem once, here.
 */
#include "sync/data/synchronization/sync_item.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::synchronization::SyncItem>;

}  // namespace com::kurno::sync
