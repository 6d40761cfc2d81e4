/*
 * Explicitly instantiates the RecordJson readers and writers for Bookmark here.
 */
#include "sync/data/entity/bookmark.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::entity::Bookmark>;

}  // namespace com::kurno::sync
