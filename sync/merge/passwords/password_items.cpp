/*
 * Builds a password's sync item through the adapter and attaches the password as the item's
 * payload reading only when its uuid, host, login and password texts all pass the UTF-8 check.
 */
#include "sync/merge/passwords/password_items.h"

#include "sync/data/adapter/sync_items.h"
#include "sync/data/model/text.h"

namespace com::kurno::sync::merge::passwords {

data::synchronization::SyncItem toPasswordItem(data::entity::Password password) {
    // The item is written first, so the password can afterwards be moved into it rather than
    // copied.
    data::synchronization::SyncItem item = data::adapter::toSyncItem(password);
    if (!util::isValidUtf8(password.uuid()) || !util::isValidUtf8(password.host()) ||
        !util::isValidUtf8(password.login()) || !util::isValidUtf8(password.password()))
        return item;
    return std::move(item).withPayloadReading(std::move(password));
}

}  // namespace com::kurno::sync::merge::passwords
