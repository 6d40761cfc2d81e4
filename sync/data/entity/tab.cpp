/*
 * Explicitly instantiates the JSON reader, writer and codec for the tab record.
 */
#include "sync/data/entity/tab.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

// The fields listed in Tab::fields() decide this record's JSON keys.
template struct util::RecordJson<data::entity::Tab>;

}  // namespace com::kurno::sync
