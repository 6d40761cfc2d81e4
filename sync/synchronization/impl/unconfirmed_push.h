#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"

namespace com::kurno::sync::synchronization::impl {

// What this device pushed of one kind whose merge lets the server win (settings and the two
// permission lists) while no reply has confirmed it yet. A push whose reply is lost has still
// reached the server, so the next run pulls it back from the old offset as if another device had
// made it. Where the user has changed the same item since, and the server's last word on the item
// is still that echo of the device's own older state, the echo must not override the newer
// change: every pulled item of that uuid is left out, and the change is pushed instead. When
// anything else came later for the item, the server's version wins as usual, so every device
// ends on the server's last word. Every state pushed since the last confirmed push is kept, not
// only the newest: a later push may never reach the server while an earlier one did.
class UnconfirmedPush {
public:
    using SyncItem = sync::data::synchronization::SyncItem;

    UnconfirmedPush(std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettings,
                    std::string entity)
        : sdkSettings_(std::move(sdkSettings)), entity_(std::move(entity)) {}

    // The pulled items, in order, without those of each item whose last pulled item repeats one
    // of the states this device pushed unconfirmed while a different local change of it waits.
    std::vector<SyncItem> withoutOutdatedEchoes(const std::vector<SyncItem>& pulled,
                                                const std::vector<SyncItem>& client) const;

    // The merge of the pulled items without the outdated echoes; what it pushes is remembered.
    template <class Merge>
    auto mergeWithoutOutdatedEchoes(const std::vector<SyncItem>& pulled, const std::vector<SyncItem>& client,
                                    Merge merge) const {
        auto result = merge(withoutOutdatedEchoes(pulled, client), client);
        remember(result.itemsToSaveRemotely());
        return result;
    }

    // Before a push: the items join those earlier runs pushed unconfirmed, replacing only an
    // earlier push of the same item in the same state.
    void remember(const std::vector<SyncItem>& pushed) const;

    // After a confirmed push: the stored offset now lies past every echo.
    void forget() const;

private:
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettings_;
    std::string entity_;
    // Whether the stored list may hold items: unknown until read, so that a run with nothing
    // unconfirmed writes nothing.
    mutable bool mayHoldItems_ = true;
};

}  // namespace com::kurno::sync::synchronization::impl
