/*
 * Explicitly instantiates the RecordJson readers and writers for EncryptionResponse in this unit.
 */
#include "sync/data/encryption/encryption_response.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

template struct util::RecordJson<data::encryption::EncryptionResponse>;

}  // namespace com::kurno::sync
