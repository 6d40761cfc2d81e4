/*
 * Explicitly instantiates the JSON reader, writer and codec for the HTTP error record.
 */
#include "sync/data/http/http_error.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

// Lets a failed transport call travel as JSON with its code and optional message.
template struct util::RecordJson<util::http::HttpError>;

}  // namespace com::kurno::sync
