/*
 * Explicitly instantiates the JSON reader, writer and codec for the response body record.
 */
#include "sync/data/http/http_response_body.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

// This gives the body's single string field its JSON form.
template struct util::RecordJson<util::http::HttpResponseBody>;

}  // namespace com::kurno::sync
