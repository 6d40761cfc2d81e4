/*
 * Compiles the JSON reading and writing of PullResponse once, here.
 */
#include "sync/data/synchronization/pull_response.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::synchronization::PullResponse>;

}  // namespace com::kurno::sync
