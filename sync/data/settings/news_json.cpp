// The JSON readers, writers and codec objects of the news settings records, compiled once here for all of
// them: one unit, so that the JSON library is compiled once for the folder, not once per record.

#include "sync/data/model/record_json.h"
#include "sync/data/settings/news_area.h"
#include "sync/data/settings/news_category.h"
#include "sync/data/settings/news_settings.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::settings::NewsArea>;
template struct util::RecordJson<data::settings::NewsCategory>;
template struct util::RecordJson<data::settings::NewsSettings>;

}  // namespace com::kurno::sync
