#include "sync/synchronization/settings/settings_synchronizer.h"

#include "sync/data/entity_type_name.h"
#include "sync/store/adapter/stored_row_sync_items.h"

namespace com::kurno::sync::synchronization::impl {

using sync::data::synchronization::SettingSyncAction;

SettingsSynchronizer::SettingsSynchronizer(
    std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::settings::SettingsRepository> settingsRepository,
    std::shared_ptr<client::ClientSettings> clientSettings,
    std::shared_ptr<ClientSettingsApplier> clientSettingsApplier,
    std::shared_ptr<merge::SettingsMerger> settingsMerger,
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository)
    : EntitySynchronizer(std::move(profileApiClient), sync::data::EntityTypeName::SETTING, nullptr),
      hostStateQueuedByReset_(sdkSettingsRepository, sync::data::EntityTypeName::SETTING),
      pulledVersionsApplied_(sdkSettingsRepository, sync::data::EntityTypeName::SETTING),
      unconfirmedPush_(std::move(sdkSettingsRepository), sync::data::EntityTypeName::SETTING),
      offsetRepository_(std::move(offsetRepository)),
      settingsRepository_(std::move(settingsRepository)),
      clientSettings_(std::move(clientSettings)),
      clientSettingsApplier_(std::move(clientSettingsApplier)),
      settingsMerger_(std::move(settingsMerger)) {}

std::optional<std::string> SettingsSynchronizer::currentOffset() {
    return offsetRepository_->settingsOffset();
}

void SettingsSynchronizer::setCurrentOffset(const std::optional<std::string>& offset) {
    offsetRepository_->setSettingsOffset(offset);
}

// Every pending row that the run started with goes, also those the server's values overrode,
// unless the host has reported a newer value of its key since: that one waits for the next run.
// A key whose pulled value was not written for such a report keeps its row whatever it holds:
// the value read was not pushed either, so the row is the host's value the server lacks.
// The rows of the keys the run wrote went at their writes; a row under such a key now is a value
// reported after the write, even when it equals the row read, and stays.
void SettingsSynchronizer::cleanUpPushedItems(const std::vector<SyncItem>& clientItems) {
    std::vector<sync::store::settings::Setting> rows;
    for (auto& row : rowsRead_.rowsOf(clientItems)) {
        if (!keysWritten_.contains(row.uuid())) rows.push_back(std::move(row));
    }
    settingsRepository_->removeUnchanged(rows);
}

std::vector<SettingsSynchronizer::SyncItem> SettingsSynchronizer::getClientItemsToPush() {
    keysWritten_.clear();
    return rowsRead_.remember(settingsRepository_->getAll(),
                              [](const auto& row) { return sync::data::adapter::toSyncItem(row); });
}

merge::MergeResult<SettingSyncAction> SettingsSynchronizer::mergeItems(
    const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) {
    return unconfirmedPush_.mergeWithoutOutdatedEchoes(
        hostStateQueuedByReset_.withoutVersionsOfUserChanges(
            pulledVersionsApplied_.withoutVersionsAppliedBeforeUserChanges(serverItems, clientItems),
            clientItems),
        clientItems,
        [&](const auto& pulled, const auto& client) { return settingsMerger_->merge(pulled, client); });
}

// Each value is written on its own, so the user may change a setting while the run writes the
// others, or right after the run wrote it. A value the host reported during the run is newer
// than anything pulled: writing the pulled one over it would leave the host on a value the server
// never gets, while the reported one waits in the outbox for the next run. So just before each
// write the key's pending row goes, and only while it is still the one the run read: from then
// on any row of the key is a newer report, also one that equals the row read (the user taking
// the pulled value back), which the clean-up then leaves. The values about to be written are
// recorded first (PulledVersionsApplied), and those that were not written leave the record after.
bool SettingsSynchronizer::performSyncActions(const std::vector<SettingSyncAction>& actions) {
    std::vector<std::string> keys;
    for (const auto& action : actions) {
        if (const auto& setting = action.item()) keys.push_back(setting->key());
    }
    pulledVersionsApplied_.applying(keys);
    std::vector<std::string> written;
    try {
        for (const auto& action : actions) {
            if (const auto& setting = action.item(); setting && writePulledSetting(*setting))
                written.push_back(setting->key());
        }
    } catch (...) {
        pulledVersionsApplied_.applying(written);
        throw;
    }
    if (written.size() != keys.size()) pulledVersionsApplied_.applying(written);
    return true;
}

bool SettingsSynchronizer::writePulledSetting(const sync::data::entity::Setting& setting) {
    const auto& key = setting.key();
    const auto read = keysWritten_.contains(key) ? std::nullopt : rowsRead_.rowRead(key);
    if (!settingsRepository_->makeWayFor(key, read)) {
        rowsRead_.leaveOut(key);
        return false;
    }
    keysWritten_.insert(key);
    try {
        clientSettingsApplier_->applySetting(setting);
    } catch (...) {
        // The run fails with the host's value unchanged: its pending row stays for the next run.
        if (read) settingsRepository_->restoreUnlessRewritten(*read);
        throw;
    }
    return true;
}

void SettingsSynchronizer::updateSynchronizedState(const merge::MergeResult<SettingSyncAction>&,
                                                   const std::vector<SyncItem>&,
                                                   const std::vector<SyncItem>&) {
    unconfirmedPush_.forget();
    hostStateQueuedByReset_.forget();
    pulledVersionsApplied_.forget();
}

}  // namespace com::kurno::sync::synchronization::impl
