/*
 * Explicitly instantiates the RecordJson readers and writers for AllowedHttpWebsite here.
 */
#include "sync/data/entity/allowed_http_website.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::entity::AllowedHttpWebsite>;

}  // namespace com::kurno::sync
