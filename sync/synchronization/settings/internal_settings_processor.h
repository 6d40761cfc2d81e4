#pragma once

#include <cstdint>
#include <memory>

#include "sync/client/client_data_provider.h"
#include "sync/client/client_settings.h"
#include "sync/data/model/object.h"
#include "sync/data/settings/setting_key.h"
#include "sync/store/repository/history/history_repository.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"
#include "sync/store/repository/tabs/local_tabs_repository.h"
#include "sync/store/sync_database.h"

namespace com::kurno::sync::synchronization::impl {

// Follows the host's two on-exit settings. What a host drops on exit is not uploaded: switching
// "close tabs on exit" on stops the recording of tab changes and queues the open tabs as
// deletions; switching it off resumes the recording and queues them as changes. "Clear history
// on exit" does the same for the history.
class InternalSettingsProcessor : public util::Object {
public:
    static constexpr int32_t kTabsLimit = 100;
    static constexpr int32_t kHistoryLimit = 10000;

    InternalSettingsProcessor(std::shared_ptr<client::ClientDataProvider> clientDataProvider,
                              std::shared_ptr<client::ClientSettings> clientSettings,
                              const std::shared_ptr<store::SyncDatabase>& database);

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.InternalSettingsProcessor", util::Object)

    // For CLOSE_NORMAL_TABS_ON_EXIT_ENABLED and CLEAR_HISTORY_ON_EXIT_ENABLED; other keys are
    // not this processor's and change nothing.
    void process(sync::data::settings::SettingKey key) const;

private:
    void processCloseTabsOnExit() const;
    void processClearHistoryOnExit() const;

    std::shared_ptr<client::ClientDataProvider> clientDataProvider_;
    std::shared_ptr<client::ClientSettings> clientSettings_;
    sync::data::repository::internal::SdkSettingsRepository sdkSettingsRepository_;
    sync::data::repository::tabs::LocalTabsRepository localTabsRepository_;
    sync::data::repository::history::HistoryRepository historyRepository_;
};

}  // namespace com::kurno::sync::synchronization::impl
