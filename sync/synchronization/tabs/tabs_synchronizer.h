#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_action.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/tabs/local_tabs_repository.h"
#include "sync/store/repository/tabs/remote_tabs_repository.h"
#include "sync/synchronization/entity_synchronizer.h"
#include "sync/synchronization/impl/outbox_rows_read.h"

namespace com::kurno::sync::synchronization::impl {

// Syncs open tabs: pushes this device's tab outbox, and keeps the other devices' tabs in the
// store (never applied to the host), at most kMaxTabsPerDevice per device, telling the calling
// thread's remote-tabs listener the devices after every run.
class TabsSynchronizer final : public EntitySynchronizer<sync::data::synchronization::TabSyncAction> {
public:
    // A device keeps at most this many of its newest tabs.
    static constexpr size_t kMaxTabsPerDevice = 100;

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.TabsSynchronizer", EntitySynchronizerBase)

    TabsSynchronizer(
        std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
        std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
        std::shared_ptr<sync::data::repository::tabs::LocalTabsRepository> localTabsRepository,
        std::shared_ptr<sync::data::repository::tabs::RemoteTabsRepository> remoteTabsRepository);

protected:
    std::optional<std::string> currentOffset() override;
    void setCurrentOffset(const std::optional<std::string>& offset) override;
    void cleanUpPushedItems(const std::vector<SyncItem>& clientItems) override;
    std::vector<SyncItem> getClientItemsToPush() override;
    merge::MergeResult<sync::data::synchronization::TabSyncAction> mergeItems(
        const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) override;
    // Stores the other devices' tabs; always true.
    bool performSyncActions(const std::vector<sync::data::synchronization::TabSyncAction>& actions) override;
    void updateSynchronizedState(
        const merge::MergeResult<sync::data::synchronization::TabSyncAction>& mergeResult,
        const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) override;

private:
    void storeRemoteTabs(const std::vector<sync::data::synchronization::TabSyncAction>& actions) const;
    void storeRemoteTab(const sync::data::synchronization::TabSyncAction& action, int64_t storedAtMs) const;
    void trimEveryDevice() const;
    void announceRemoteDevices() const;

    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository_;
    std::shared_ptr<sync::data::repository::tabs::LocalTabsRepository> localTabsRepository_;
    std::shared_ptr<sync::data::repository::tabs::RemoteTabsRepository> remoteTabsRepository_;
    OutboxRowsRead<sync::store::tabs::LocalTab> rowsRead_;
};

}  // namespace com::kurno::sync::synchronization::impl
