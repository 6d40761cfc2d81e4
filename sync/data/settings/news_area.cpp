/*
 * Explicitly instantiates the RecordJson template for NewsArea in this unit.
 */
#include "sync/data/settings/news_area.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::settings::NewsArea>;

}  // namespace com::kurno::sync
