/*
 * Explicitly instantiates the RecordJson readers and writers for AllowedPopupWebsite here.
 */
#include "sync/data/entity/allowed_popup_website.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::entity::AllowedPopupWebsite>;

}  // namespace com::kurno::sync
