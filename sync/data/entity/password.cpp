/*
 * Explicitly instantiates the JSON reader, writer and codec for the password record.
 */
#include "sync/data/entity/password.h"

#include "sync/data/model/record_json.h"

namespace com::kurno::sync {

// The masking of the password applies only to the text form; this JSON code writes the secret in
// full.
template struct util::RecordJson<data::entity::Password>;

}  // namespace com::kurno::sync
