// The JSON readers, writers and codec objects of the HTTP result records, compiled once here for all of
// them: one unit, so that the JSON library is compiled once for the folder, not once per record.

#include "sync/data/http/http_error.h"
#include "sync/data/http/http_response.h"
#include "sync/data/http/http_response_body.h"
#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<util::http::HttpError>;
template struct util::RecordJson<util::http::HttpResponse>;
template struct util::RecordJson<util::http::HttpResponseBody>;

}  // namespace com::kurno::sync
