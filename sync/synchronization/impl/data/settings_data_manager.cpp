#include "sync/synchronization/impl/data/settings_data_manager.h"

#include <utility>

#include "sync/client/log.h"
#include "sync/data/settings/setting_key.h"
#include "sync/synchronization/impl/text_limit.h"

namespace com::kurno::sync::synchronization::impl::data {

SettingsDataManager::SettingsDataManager(
    std::shared_ptr<client::ClientDataProvider> clientDataProvider,
    std::shared_ptr<sync::data::repository::settings::AllowedHttpWebsitesRepository>
        allowedHttpWebsitesRepository,
    std::shared_ptr<sync::data::repository::settings::AllowedPopupWebsitesRepository>
        allowedPopupWebsitesRepository,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::settings::SettingsRepository> settingsRepository)
    : clientDataProvider_(std::move(clientDataProvider)),
      allowedHttpWebsitesRepository_(std::move(allowedHttpWebsitesRepository)),
      allowedPopupWebsitesRepository_(std::move(allowedPopupWebsitesRepository)),
      offsetRepository_(std::move(offsetRepository)),
      settingsRepository_(std::move(settingsRepository)) {}

void SettingsDataManager::clearData() {
    allowedHttpWebsitesRepository_->removeAll();
    allowedPopupWebsitesRepository_->removeAll();
    settingsRepository_->removeAll();
    offsetRepository_->setSettingsOffset(std::nullopt);
    offsetRepository_->setAllowedPopupWebsitesOffset(std::nullopt);
    offsetRepository_->setAllowedHttpWebsitesOffset(std::nullopt);
}

// The sites' queued rows go back before the import, which rewrites each site the host still
// allows; a removal the import cannot see stays queued. Settings need nothing kept: the import
// queues every key with the host's current value.
void SettingsDataManager::resetKeepingLocalChanges() {
    const auto queuedPopupWebsites = allowedPopupWebsitesRepository_->getAll();
    const auto queuedHttpWebsites = allowedHttpWebsitesRepository_->getAll();
    clearData();
    allowedPopupWebsitesRepository_->putBack(queuedPopupWebsites);
    allowedHttpWebsitesRepository_->putBack(queuedHttpWebsites);
    performInitialSetup();
}

void SettingsDataManager::performInitialSetup() {
    importSettings();
    importAllowedPopupWebsites();
    importAllowedHttpWebsites();
}

void SettingsDataManager::importSettings() {
    client::logInfo("Inserting settings...");
    // One row per key the host can give, each on its own: a setting the host cannot read is
    // left out, not the import.
    for (const auto key : sync::data::settings::settingKeyValues())
        settingsRepository_->insert(key);
}

void SettingsDataManager::importAllowedPopupWebsites() {
    client::logInfo("Inserting allowed popup websites...");
    allowedPopupWebsitesRepository_->insert(
        keepFittingTexts(clientDataProvider_->getAllAllowedPopupWebsites()));
}

void SettingsDataManager::importAllowedHttpWebsites() {
    client::logInfo("Inserting allowed http websites...");
    allowedHttpWebsitesRepository_->insert(
        keepFittingTexts(clientDataProvider_->getAllAllowedHttpWebsites()));
}

}  // namespace com::kurno::sync::synchronization::impl::data
