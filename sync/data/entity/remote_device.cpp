/*
 * Explicitly instantiates the JSON reader, writer and codec for the remote-device record.
 */
#include "sync/data/entity/remote_device.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

// A nested DeviceInfo and a list of Tab records are read and written as JSON values inside this
// record.
template struct util::RecordJson<data::entity::RemoteDevice>;

}  // namespace com::kurno::sync
