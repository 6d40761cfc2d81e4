#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sync/client/client_data_provider.h"
#include "sync/client/client_settings.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/tabs/local_tabs_repository.h"
#include "sync/store/repository/tabs/remote_tabs_repository.h"
#include "sync/store/sync_database.h"
#include "sync/synchronization/setup/entity_data_manager.h"

namespace com::kurno::sync::synchronization::impl::data {

// The tabs' local state: this device's tab outbox, the other devices' tabs and the offset. The
// import queues the host's open tabs, unless the host closes its tabs on exit. Hosts build this
// one themselves, over the database alone.
class TabsDataManager final : public setup::EntityDataManager {
public:
    // The most tabs the import asks of the host.
    static constexpr int32_t kImportLimit = 100;

    TabsDataManager(std::shared_ptr<client::ClientDataProvider> clientDataProvider,
                    std::shared_ptr<client::ClientSettings> clientSettings,
                    const std::shared_ptr<store::SyncDatabase>& database);

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.data.TabsDataManager", setup::EntityDataManager)

    sync::data::synchronization::SyncScope scope() const override {
        return sync::data::synchronization::SyncScope::TABS;
    }
    void clearData() override;
    void performInitialSetup() override;
    ResetWrites readHostForReset() override;
    std::vector<store::TableWrites> outboxWrites() const override;

private:
    // The host's open tabs an import queues: none while the host closes its tabs on exit.
    std::vector<sync::data::entity::Tab> readHostTabs() const;

    std::shared_ptr<client::ClientDataProvider> clientDataProvider_;
    std::shared_ptr<client::ClientSettings> clientSettings_;
    sync::data::repository::tabs::LocalTabsRepository localTabsRepository_;
    sync::data::repository::internal::OffsetRepository offsetRepository_;
    sync::data::repository::tabs::RemoteTabsRepository remoteTabsRepository_;
};

}  // namespace com::kurno::sync::synchronization::impl::data
