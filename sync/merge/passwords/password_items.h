#pragma once

#include "sync/data/entity/password.h"
#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::merge::passwords {

// The password's sync item, keeping the password as its payload's reading whenever the payload
// reads back as exactly that password (its texts are well-formed UTF-8, which the writer keeps as
// they are), so that the merge need not read again a payload it has just written. A password
// handed over is kept as it is rather than copied.
data::synchronization::SyncItem toPasswordItem(data::entity::Password password);

}  // namespace com::kurno::sync::merge::passwords
