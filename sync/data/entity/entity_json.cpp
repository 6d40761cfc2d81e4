// The JSON readers, writers and codec objects of the entity records, compiled once here for all of
// them: one unit, so that the JSON library is compiled once for the folder, not once per record.

#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/device_info.h"
#include "sync/data/entity/history.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/remote_device.h"
#include "sync/data/entity/setting.h"
#include "sync/data/entity/tab.h"
#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::entity::AllowedHttpWebsite>;
template struct util::RecordJson<data::entity::AllowedPopupWebsite>;
template struct util::RecordJson<data::entity::Bookmark>;
template struct util::RecordJson<data::entity::DeviceInfo>;
template struct util::RecordJson<data::entity::History>;
template struct util::RecordJson<data::entity::Password>;
template struct util::RecordJson<data::entity::RemoteDevice>;
template struct util::RecordJson<data::entity::Setting>;
template struct util::RecordJson<data::entity::Tab>;

}  // namespace com::kurno::sync
