#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"

namespace com::kurno::sync::synchronization::impl {

// The pulled versions that a run of a kind whose merge lets the server win (settings and the two
// permission lists) applied to the host, kept until a completed run stores an offset past them.
// A run that applies them and then fails (its push refused, or the process killed) stores no
// offset, so the next run pulls the same versions again. A change the user made after the apply
// was made with the applied version in view: it is newer than that version and must not lose to
// its second coming. So where an item's pulled versions are exactly those the host applied
// (nothing came for it since) and a queued change of the item differs from the version applied,
// every pulled version of it is left out and the change is pushed. When anything else came for
// the item, the server's last word wins as usual, and without a queued change the same version
// is applied again. The versions are recorded before the host applies them, so that a kill right
// after the apply still finds them.
class PulledVersionsApplied {
public:
    using SyncItem = sync::data::synchronization::SyncItem;

    PulledVersionsApplied(
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettings,
        std::string entity)
        : sdkSettings_(std::move(sdkSettings)), entity_(std::move(entity)) {}

    // The pulled items, in order, without those of each item whose pulled versions are the ones
    // an earlier run applied while a change of it that differs from the version applied is
    // queued. Holds `pulled` for `applying`: it must outlive the run's apply.
    std::vector<SyncItem> withoutVersionsAppliedBeforeUserChanges(const std::vector<SyncItem>& pulled,
                                                                  const std::vector<SyncItem>& client);

    // Just before the host applies the pulled versions of the items under uuids: records every
    // version of them pulled in this run, in place of what earlier runs recorded for them. Called
    // again within the run, the later call stands instead (none, once the apply failed).
    void applying(const std::vector<std::string>& uuids);

    // Records the items under uuids (applying), then applies their pulled versions through
    // `apply`, which answers whether they were applied; when it fails or throws, the record goes
    // back to what the run found.
    template <class Apply>
    bool applyRecording(const std::vector<std::string>& uuids, Apply apply) {
        applying(uuids);
        bool applied = false;
        try {
            applied = apply();
        } catch (...) {
            applying({});
            throw;
        }
        if (!applied) applying({});
        return applied;
    }

    // After a completed run: its offset lies past everything pulled.
    void forget();

private:
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettings_;
    std::string entity_;
    // The record as this run found it, and this run's pull.
    std::vector<SyncItem> recordedBefore_;
    const std::vector<SyncItem>* pulled_ = nullptr;
    // Whether the store holds the record as this run found it.
    bool storeHoldsRecordedBefore_ = true;
    // Whether a record may be stored: unknown until read, so that a run with none writes nothing.
    bool mayHoldRecord_ = true;
};

}  // namespace com::kurno::sync::synchronization::impl
