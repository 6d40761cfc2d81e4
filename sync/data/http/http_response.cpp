/*
 * Explicitly instantiates the JSON reader, writer and codec for the HTTP response record.
 */
#include "sync/data/http/http_response.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

// The body and error are both optional and are read and written as nested records.
template struct util::RecordJson<util::http::HttpResponse>;

}  // namespace com::kurno::sync
