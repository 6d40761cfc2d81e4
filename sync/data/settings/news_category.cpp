/*
 * Explicitly instantiates the RecordJson template for NewsCategory in this unit.
 */
#include "sync/data/settings/news_category.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::settings::NewsCategory>;

}  // namespace com::kurno::sync
