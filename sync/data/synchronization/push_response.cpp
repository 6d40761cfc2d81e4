/*
 * Compiles the JSON reading and writing of PushResponse once, here.
 */
#include "sync/data/synchronization/push_response.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::synchronization::PushResponse>;

}  // namespace com::kurno::sync
