/*
 * Declares the settings scope's data manager, which the setup layer drives through the
 * EntityDataManager overrides. The initial setup reads the host and queues its settings and site
 * lists into the three outbox repositories, and clearData empties those outboxes and unsets their
 * offsets. A reset reads the host first and returns the writes to run later. The SDK settings
 * repository serves only the reset's record of which queued rows came from the host.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/client/client_data_provider.h"
#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/setting.h"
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
    // Unsetting the three offsets makes the next run pull the server's log from its start.
    void clearData() override;
    void performInitialSetup() override;
    // The returned callable holds a copy of what was read and a pointer to this manager, so the
    // manager must outlive it. Calling it clears the scope, puts the queued rows back, queues the
    // read data and records which rows the host supplied.
    ResetWrites readHostForReset() override;
    std::vector<store::TableWrites> outboxWrites() const override;

private:
    // What the host holds of the scope, as an import reads it.
    struct HostData {
        std::vector<sync::data::entity::Setting> settings;
        std::vector<sync::data::entity::AllowedPopupWebsite> popupWebsites;
        std::vector<sync::data::entity::AllowedHttpWebsite> httpWebsites;
    };

    // A key is left out when the host gives no value for it.
    std::vector<sync::data::entity::Setting> readHostSettings() const;
    std::vector<sync::data::entity::AllowedPopupWebsite> readHostPopupWebsites() const;
    std::vector<sync::data::entity::AllowedHttpWebsite> readHostHttpWebsites() const;
    // Reads the queued rows and whether each offset is set before clearData wipes them, so that
    // order must stay.
    void resetQueuing(const HostData& read);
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
    // Used only to record, per entity, the host state queued by a reset.
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository_;
};

}  // namespace com::kurno::sync::synchronization::impl::data
