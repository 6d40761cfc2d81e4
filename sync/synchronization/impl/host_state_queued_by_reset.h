#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"

namespace com::kurno::sync::synchronization::impl {

// After the server refuses an offset as stale, the scope starts over from the start of the
// server's log, and its reset queues the host's data again. For a kind whose merge lets the
// server win (settings and the two permission lists), the log read from its start holds, as an
// item's last word, versions this device applied long ago as well as news: it cannot tell them
// apart. So in the run after a reset a change the user queued (before the reset, or at any moment
// since) wins over the pulled versions of its item and is pushed, while the server's versions win
// over what the reset queued for the host's data as it stood, as they always do. The reset keeps
// what it queued for that (record); the first completed run after it drops it (forget).
class HostStateQueuedByReset {
public:
    using SyncItem = sync::data::synchronization::SyncItem;

    HostStateQueuedByReset(
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettings,
        std::string entity)
        : sdkSettings_(std::move(sdkSettings)), entity_(std::move(entity)) {}

    // At a reset, once the host's data is queued again. `queuedBefore` is what the outbox held
    // before the reset; `ranSinceImport` whether a run completed since the host's data was last
    // queued (so that every row queued since is a change the host reported); `queuedAfter` what
    // the outbox holds now. The user's changes are the rows queued before that a completed run
    // or the record of an earlier reset tells from the host's data; every other row now queued
    // is the host's data.
    void record(const std::vector<SyncItem>& queuedBefore, bool ranSinceImport,
                const std::vector<SyncItem>& queuedAfter) const;

    // The pulled items, in order, without those of each item whose queued client item is a
    // change the user made, while the run after a reset is due; all of them otherwise.
    std::vector<SyncItem> withoutVersionsOfUserChanges(const std::vector<SyncItem>& pulled,
                                                       const std::vector<SyncItem>& client) const;

    // When the host reports a change of an item, in the transaction that queues it: from then on
    // the item's queued row is the user's, also when it holds what the reset queued for it. The
    // user may change an item while the reset reads the host's data, so that the reset reads the
    // new state, and the report, made once the reset's writes are in, queues it again (a report
    // made before them has the reset read the host again). Reads and writes only the stored
    // record, never the one a run holds (safe from any thread).
    void reportedByHost(const std::string& uuid) const;

    // After the run after the reset completed: its offset lies past everything pulled.
    void forget() const;

private:
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettings_;
    std::string entity_;
    // Whether a record may be stored: unknown until read, so that a run with none writes nothing.
    mutable bool mayHoldRecord_ = true;
};

}  // namespace com::kurno::sync::synchronization::impl
