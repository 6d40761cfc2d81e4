/*
 * Explicitly instantiates the RecordJson template for NewsSettings in this unit.
 */
#include "sync/data/settings/news_settings.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::settings::NewsSettings>;

}  // namespace com::kurno::sync
