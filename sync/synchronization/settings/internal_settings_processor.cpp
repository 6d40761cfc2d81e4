/*
 * Turns a change of either on-exit setting into local state: each handler reads the host's flag
 * once, stores its opposite as the upload flag, and writes the host's tabs or history as rows
 * marked with that same flag. The tabs or history are asked for with a fixed limit and stripped of
 * items whose texts do not fit. Any other key reads and writes nothing.
 */
#include "sync/synchronization/settings/internal_settings_processor.h"

#include <utility>

#include "sync/synchronization/impl/text_limit.h"

namespace com::kurno::sync::synchronization::impl {

using sync::data::settings::SettingKey;

// Only the three repositories are taken from the database; the database pointer itself is not
// kept.
InternalSettingsProcessor::InternalSettingsProcessor(
    std::shared_ptr<client::ClientDataProvider> clientDataProvider,
    std::shared_ptr<client::ClientSettings> clientSettings,
    const std::shared_ptr<store::SyncDatabase>& database)
    : clientDataProvider_(std::move(clientDataProvider)),
      clientSettings_(std::move(clientSettings)),
      sdkSettingsRepository_(database->syncManagerSettingsQueries()),
      localTabsRepository_(database->localTabQueries()),
      historyRepository_(database->historyQueries()) {}

void InternalSettingsProcessor::process(SettingKey key) const {
    switch (key) {
        case SettingKey::CLOSE_NORMAL_TABS_ON_EXIT_ENABLED:
            processCloseTabsOnExit();
            break;
        case SettingKey::CLEAR_HISTORY_ON_EXIT_ENABLED:
            processClearHistoryOnExit();
            break;
        default:
            break;
    }
}

void InternalSettingsProcessor::processCloseTabsOnExit() const {
    const bool closesTabsOnExit = clientSettings_->closeNormalTabsOnExitEnabled();
    sdkSettingsRepository_.setShouldUploadClientTabs(!closesTabsOnExit);
    // The limit applies before filtering, so fewer than kTabsLimit rows may be queued; the flag
    // read once above marks the rows, so they agree with the upload flag.
    localTabsRepository_.insert(keepFittingTexts(clientDataProvider_->getTabs(kTabsLimit)), closesTabsOnExit);
}

void InternalSettingsProcessor::processClearHistoryOnExit() const {
    const bool clearsHistoryOnExit = clientSettings_->clearHistoryOnExitEnabled();
    sdkSettingsRepository_.setShouldUploadClientHistory(!clearsHistoryOnExit);
    historyRepository_.insert(keepFittingTexts(clientDataProvider_->getHistory(kHistoryLimit)),
                              clearsHistoryOnExit);
}

}  // namespace com::kurno::sync::synchronization::impl
