/*
 * Explicitly instantiates the RecordJson readers and writers for DeviceInfo here.
 */
#include "sync/data/entity/device_info.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::entity::DeviceInfo>;

}  // namespace com::kurno::sync
