/*
 * Explicitly instantiates the JSON reader, writer and codec for the history record.
 */
#include "sync/data/entity/history.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::entity::History>;

}  // namespace com::kurno::sync
