#include "sync/synchronization/settings/settings_data_manager.h"

#include <utility>
#include <vector>

#include "sync/client/log.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/settings/setting_key.h"
#include "sync/store/adapter/stored_row_sync_items.h"
#include "sync/synchronization/impl/host_state_queued_by_reset.h"
#include "sync/synchronization/impl/text_limit.h"

namespace com::kurno::sync::synchronization::impl::data {

SettingsDataManager::SettingsDataManager(
    std::shared_ptr<client::ClientDataProvider> clientDataProvider,
    std::shared_ptr<sync::data::repository::settings::AllowedHttpWebsitesRepository>
        allowedHttpWebsitesRepository,
    std::shared_ptr<sync::data::repository::settings::AllowedPopupWebsitesRepository>
        allowedPopupWebsitesRepository,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::settings::SettingsRepository> settingsRepository,
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository)
    : clientDataProvider_(std::move(clientDataProvider)),
      allowedHttpWebsitesRepository_(std::move(allowedHttpWebsitesRepository)),
      allowedPopupWebsitesRepository_(std::move(allowedPopupWebsitesRepository)),
      offsetRepository_(std::move(offsetRepository)),
      settingsRepository_(std::move(settingsRepository)),
      sdkSettingsRepository_(std::move(sdkSettingsRepository)) {}

void SettingsDataManager::clearData() {
    allowedHttpWebsitesRepository_->removeAll();
    allowedPopupWebsitesRepository_->removeAll();
    settingsRepository_->removeAll();
    offsetRepository_->setSettingsOffset(std::nullopt);
    offsetRepository_->setAllowedPopupWebsitesOffset(std::nullopt);
    offsetRepository_->setAllowedHttpWebsitesOffset(std::nullopt);
}

// Every queued row goes back before the import, which then rewrites each site the host still
// allows and every setting with the host's value; a removal the import cannot see stays queued.
// The run after the reset pulls the server's log from its start, whose versions win over the
// host's data the import queued but not over the changes the user queued: the reset records
// which is which (HostStateQueuedByReset). Since a completed run, every queued row is a change
// the host reported; before one, the rows the last import queued are among them.
SettingsDataManager::ResetWrites SettingsDataManager::readHostForReset() {
    HostData read{readHostSettings(), readHostPopupWebsites(), readHostHttpWebsites()};
    return [this, read = std::move(read)] { resetQueuing(read); };
}

std::vector<store::TableWrites> SettingsDataManager::outboxWrites() const {
    return {settingsRepository_->writesSoFar(), allowedPopupWebsitesRepository_->writesSoFar(),
            allowedHttpWebsitesRepository_->writesSoFar()};
}

void SettingsDataManager::resetQueuing(const HostData& read) {
    using sync::data::EntityTypeName;
    const auto queuedSettings = settingsRepository_->getAll();
    const auto queuedPopupWebsites = allowedPopupWebsitesRepository_->getAll();
    const auto queuedHttpWebsites = allowedHttpWebsitesRepository_->getAll();
    const bool settingsRan = offsetRepository_->settingsOffset().has_value();
    const bool popupWebsitesRan = offsetRepository_->allowedPopupWebsitesOffset().has_value();
    const bool httpWebsitesRan = offsetRepository_->allowedHttpWebsitesOffset().has_value();
    clearData();
    settingsRepository_->putBack(queuedSettings);
    allowedPopupWebsitesRepository_->putBack(queuedPopupWebsites);
    allowedHttpWebsitesRepository_->putBack(queuedHttpWebsites);
    for (const auto& setting : read.settings)
        settingsRepository_->insert(setting);
    allowedPopupWebsitesRepository_->insert(read.popupWebsites);
    allowedHttpWebsitesRepository_->insert(read.httpWebsites);
    recordHostStateQueued(*settingsRepository_, EntityTypeName::SETTING, queuedSettings, settingsRan);
    recordHostStateQueued(*allowedPopupWebsitesRepository_, EntityTypeName::ALLOWED_POPUP_WEBSITE,
                          queuedPopupWebsites, popupWebsitesRan);
    recordHostStateQueued(*allowedHttpWebsitesRepository_, EntityTypeName::ALLOWED_HTTP_WEBSITE,
                          queuedHttpWebsites, httpWebsitesRan);
}

template <class Outbox>
void SettingsDataManager::recordHostStateQueued(const Outbox& outbox, const std::string& entity,
                                                const std::vector<typename Outbox::RowType>& queuedBefore,
                                                bool ranSinceImport) const {
    const auto toItems = [](const auto& rows) {
        std::vector<sync::data::synchronization::SyncItem> items;
        items.reserve(rows.size());
        for (const auto& row : rows)
            items.push_back(sync::data::adapter::toSyncItem(row));
        return items;
    };
    HostStateQueuedByReset(sdkSettingsRepository_, entity)
        .record(toItems(queuedBefore), ranSinceImport, toItems(outbox.getAll()));
}

void SettingsDataManager::performInitialSetup() {
    for (const auto& setting : readHostSettings())
        settingsRepository_->insert(setting);
    allowedPopupWebsitesRepository_->insert(readHostPopupWebsites());
    allowedHttpWebsitesRepository_->insert(readHostHttpWebsites());
}

// One value per key the host can give, each on its own: a setting the host cannot read is left
// out, not the import.
std::vector<sync::data::entity::Setting> SettingsDataManager::readHostSettings() const {
    client::logInfo("Inserting settings...");
    std::vector<sync::data::entity::Setting> settings;
    for (const auto key : sync::data::settings::settingKeyValues()) {
        if (auto setting = settingsRepository_->readFromHost(key)) settings.push_back(std::move(*setting));
    }
    return settings;
}

std::vector<sync::data::entity::AllowedPopupWebsite> SettingsDataManager::readHostPopupWebsites() const {
    client::logInfo("Inserting allowed popup websites...");
    return keepFittingTexts(clientDataProvider_->getAllAllowedPopupWebsites());
}

std::vector<sync::data::entity::AllowedHttpWebsite> SettingsDataManager::readHostHttpWebsites() const {
    client::logInfo("Inserting allowed http websites...");
    return keepFittingTexts(clientDataProvider_->getAllAllowedHttpWebsites());
}

}  // namespace com::kurno::sync::synchronization::impl::data
