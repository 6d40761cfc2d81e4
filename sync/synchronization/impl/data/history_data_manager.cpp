#include "sync/synchronization/impl/data/history_data_manager.h"

#include <utility>

#include "sync/client/log.h"
#include "sync/synchronization/impl/data/on_exit_setting.h"
#include "sync/synchronization/impl/text_limit.h"

namespace com::kurno::sync::synchronization::impl::data {

HistoryDataManager::HistoryDataManager(
    std::shared_ptr<client::ClientDataProvider> clientDataProvider,
    std::shared_ptr<client::ClientSettings> clientSettings,
    std::shared_ptr<sync::data::repository::history::HistoryRepository> historyRepository,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository)
    : clientDataProvider_(std::move(clientDataProvider)),
      clientSettings_(std::move(clientSettings)),
      historyRepository_(std::move(historyRepository)),
      offsetRepository_(std::move(offsetRepository)) {}

void HistoryDataManager::clearData() {
    historyRepository_->removeAll();
    offsetRepository_->setHistoryOffset(std::nullopt);
}

// The queued rows go back before the import, which rewrites each entry the host still has with
// what the host holds now; a deletion the import cannot see stays queued.
void HistoryDataManager::resetKeepingLocalChanges() {
    const auto queued = historyRepository_->getAll();
    clearData();
    historyRepository_->putBack(queued);
    performInitialSetup();
}

void HistoryDataManager::performInitialSetup() {
    client::logInfo("Inserting history...");
    // History the host drops on exit is not uploaded either.
    if (onExitSettingOrFalse([&] { return clientSettings_->clearHistoryOnExitEnabled(); })) return;
    historyRepository_->insert(keepFittingTexts(clientDataProvider_->getHistory(kImportLimit)), false);
}

}  // namespace com::kurno::sync::synchronization::impl::data
