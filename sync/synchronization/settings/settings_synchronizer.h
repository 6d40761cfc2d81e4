#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "sync/client/client_settings.h"
#include "sync/client/settings/client_settings_applier.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/merge/settings_merger.h"
#include "sync/store/repository/internal/offset_repository.h"
#include "sync/store/repository/settings/settings_repository.h"
#include "sync/synchronization/entity_synchronizer.h"
#include "sync/synchronization/impl/host_state_queued_by_reset.h"
#include "sync/synchronization/impl/outbox_rows_read.h"
#include "sync/synchronization/impl/pulled_versions_applied.h"
#include "sync/synchronization/impl/unconfirmed_push.h"

namespace com::kurno::sync::synchronization::impl {

// Syncs the browser's settings: pushes the keys the host changed, writes the server's settings
// into the host's settings, and on a key both sides changed lets the server's value win (unless
// it only repeats this device's own unconfirmed push of a key changed since, or the run after a
// reset pulls from the start of the log a key the user changed: HostStateQueuedByReset, or a run
// that stored no offset wrote it and the user changed it since: PulledVersionsApplied). A
// pending change is dropped by every completed run, pushed or overridden; an overridden one goes
// at the write of the server's value, so a value the host reports after that write stays.
class SettingsSynchronizer final : public EntitySynchronizer<sync::data::synchronization::SettingSyncAction> {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.SettingsSynchronizer", EntitySynchronizerBase)

    SettingsSynchronizer(
        std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
        std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
        std::shared_ptr<sync::data::repository::settings::SettingsRepository> settingsRepository,
        std::shared_ptr<client::ClientSettings> clientSettings,
        std::shared_ptr<ClientSettingsApplier> clientSettingsApplier,
        std::shared_ptr<merge::SettingsMerger> settingsMerger,
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository);

protected:
    std::optional<std::string> currentOffset() override;
    void setCurrentOffset(const std::optional<std::string>& offset) override;
    void cleanUpPushedItems(const std::vector<SyncItem>& clientItems) override;
    std::vector<SyncItem> getClientItemsToPush() override;
    merge::MergeResult<sync::data::synchronization::SettingSyncAction> mergeItems(
        const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) override;
    // Applies every readable setting; a setting that does not fit is dropped by the applier and
    // never makes the run fail, so this answers true unless the host's settings throw.
    bool performSyncActions(
        const std::vector<sync::data::synchronization::SettingSyncAction>& actions) override;
    void updateSynchronizedState(
        const merge::MergeResult<sync::data::synchronization::SettingSyncAction>& mergeResult,
        const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) override;

private:
    // Writes one pulled value to the host unless the host reported a value of its key during the
    // run; the key's pending row goes just before the write. Answers whether it wrote.
    bool writePulledSetting(const sync::data::entity::Setting& setting);

    HostStateQueuedByReset hostStateQueuedByReset_;
    PulledVersionsApplied pulledVersionsApplied_;
    UnconfirmedPush unconfirmedPush_;
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository_;
    std::shared_ptr<sync::data::repository::settings::SettingsRepository> settingsRepository_;
    std::shared_ptr<client::ClientSettings> clientSettings_;
    std::shared_ptr<ClientSettingsApplier> clientSettingsApplier_;
    std::shared_ptr<merge::SettingsMerger> settingsMerger_;
    OutboxRowsRead<sync::store::settings::Setting> rowsRead_;
    // The keys this run wrote pulled values of, whose pending rows went at the write.
    std::unordered_set<std::string> keysWritten_;
};

}  // namespace com::kurno::sync::synchronization::impl
