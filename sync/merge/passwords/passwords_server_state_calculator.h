#pragma once

#include <string>
#include <vector>

#include "sync/data/model/object.h"
#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::merge::passwords {

// The server's password state now: the last synchronized snapshot with the items pulled since
// laid over it.
class PasswordsServerStateCalculator final : public util::Object {
public:
    using SyncItem = data::synchronization::SyncItem;

    struct ServerState {
        // Every password the server holds, not deleted: snapshot order, new uuids appended.
        std::vector<SyncItem> items;
        // The uuids of the pulled deletions, in pull order, leaving out every uuid the pull brings
        // back after its deletion.
        std::vector<std::string> remotelyDeletedUuids;
    };

    KURNO_OBJECT_TYPE("com.kurno.sync.merge.passwords.PasswordsServerStateCalculator", util::Object)

    ServerState calculate(const std::vector<SyncItem>& snapshot,
                          const std::vector<SyncItem>& pulledItems) const;
};

}  // namespace com::kurno::sync::merge::passwords
