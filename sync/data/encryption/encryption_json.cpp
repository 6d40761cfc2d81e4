// The JSON readers, writers and codec objects of the encryption reply record, compiled once here for all of
// them: one unit, so that the JSON library is compiled once for the folder, not once per record.

#include "sync/data/encryption/encryption_response.h"
#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::encryption::EncryptionResponse>;

}  // namespace com::kurno::sync
