#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "sync/data/model/record.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::merge::passwords {

// What a password merge decided: the state both sides agree on (the next snapshot), what the
// host must change, what goes to the server, and whether some password was deleted on both sides.
class PasswordsMergeResult final : public util::Record<PasswordsMergeResult> {
public:
    using SyncItem = data::synchronization::SyncItem;
    using PasswordSyncAction = data::synchronization::PasswordSyncAction;

    static constexpr std::string_view kQualifiedName = "com.kurno.sync.merge.passwords.PasswordsMergeResult";

    PasswordsMergeResult(std::vector<SyncItem> mergedPasswordsList,
                         std::vector<PasswordSyncAction> clientSyncActions,
                         std::vector<SyncItem> changesToPush, bool hasMutualDeletions)
        : mergedPasswordsList_(std::move(mergedPasswordsList)),
          clientSyncActions_(std::move(clientSyncActions)),
          changesToPush_(std::move(changesToPush)),
          hasMutualDeletions_(hasMutualDeletions) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("mergedPasswordsList", &PasswordsMergeResult::mergedPasswordsList_),
                          field("clientSyncActions", &PasswordsMergeResult::clientSyncActions_),
                          field("changesToPush", &PasswordsMergeResult::changesToPush_),
                          field("hasMutualDeletions", &PasswordsMergeResult::hasMutualDeletions_)};
    }

    const std::vector<SyncItem>& mergedPasswordsList() const { return mergedPasswordsList_; }
    const std::vector<PasswordSyncAction>& clientSyncActions() const { return clientSyncActions_; }
    const std::vector<SyncItem>& changesToPush() const { return changesToPush_; }
    bool hasMutualDeletions() const { return hasMutualDeletions_; }

    // The lists moved out, by a caller done with the rest of the result.
    std::vector<SyncItem> takeMergedPasswordsList() { return std::move(mergedPasswordsList_); }
    std::vector<PasswordSyncAction> takeClientSyncActions() { return std::move(clientSyncActions_); }
    std::vector<SyncItem> takeChangesToPush() { return std::move(changesToPush_); }

private:
    std::vector<SyncItem> mergedPasswordsList_;
    std::vector<PasswordSyncAction> clientSyncActions_;
    std::vector<SyncItem> changesToPush_;
    bool hasMutualDeletions_;
};

}  // namespace com::kurno::sync::merge::passwords
