#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/client/client_data_provider.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/store/repository/settings/allowed_http_websites_repository.h"
#include "sync/store/repository/settings/allowed_popup_websites_repository.h"
#include "sync/store/repository/settings/settings_repository.h"
#include "sync/synchronization/setup/entity_data_manager.h"

namespace com::kurno::sync::synchronization::impl::data {

// The settings scope's local state: the outboxes of settings and of both per-site permission
// lists, and their three offsets. The import queues every setting the host supports and both
// of the host's site lists.
class SettingsDataManager final : public setup::EntityDataManager {
public:
    SettingsDataManager(
        std::shared_ptr<client::ClientDataProvider> clientDataProvider,
        std::shared_ptr<sync::data::repository::settings::AllowedHttpWebsitesRepository>
            allowedHttpWebsitesRepository,
        std::shared_ptr<sync::data::repository::settings::AllowedPopupWebsitesRepository>
            allowedPopupWebsitesRepository,
        std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
        std::shared_ptr<sync::data::repository::settings::SettingsRepository> settingsRepository,
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository);

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.data.SettingsDataManager",
                      setup::EntityDataManager)

    sync::data::synchronization::SyncScope scope() const override {
        return sync::data::synchronization::SyncScope::SETTINGS;
    }
    void clearData() override;
    void performInitialSetup() override;
    void resetKeepingLocalChanges() override;

private:
    void importSettings();
    void importAllowedPopupWebsites();
    void importAllowedHttpWebsites();
    template <class Outbox>
    void recordHostStateQueued(const Outbox& outbox, const std::string& entity,
                               const std::vector<typename Outbox::RowType>& queuedBefore,
                               bool ranSinceImport) const;

    std::shared_ptr<client::ClientDataProvider> clientDataProvider_;
    std::shared_ptr<sync::data::repository::settings::AllowedHttpWebsitesRepository>
        allowedHttpWebsitesRepository_;
    std::shared_ptr<sync::data::repository::settings::AllowedPopupWebsitesRepository>
        allowedPopupWebsitesRepository_;
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository_;
    std::shared_ptr<sync::data::repository::settings::SettingsRepository> settingsRepository_;
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository_;
};

}  // namespace com::kurno::sync::synchronization::impl::data
