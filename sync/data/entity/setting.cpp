/*
 * Explicitly instantiates the JSON reader, writer and codec for the setting record.
 */
#include "sync/data/entity/setting.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

// Here the type field is read and written through SettingType's enum descriptor.
template struct util::RecordJson<data::entity::Setting>;

}  // namespace com::kurno::sync
