#include "sync/synchronization/history/history_data_manager.h"

#include <utility>
#include <vector>

#include "sync/client/log.h"
#include "sync/synchronization/impl/data/on_exit_setting.h"
#include "sync/synchronization/impl/text_limit.h"

namespace com::kurno::sync::synchronization::impl::data {

using sync::data::repository::history::HistoryRepository;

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

// The import queues the host's entries as they stand, which the pulled versions of the run after
// the reset win over (HistorySynchronizer); the changes the user reported win over those, so
// they go back after the import, over its rows of the same entries. A row an earlier import
// queued is the host's data too: the new import's row of its entry takes its place.
HistoryDataManager::ResetWrites HistoryDataManager::readHostForReset() {
    return [this, imported = readHostHistory()] {
        auto queued = historyRepository_->getAll();
        clearData();
        historyRepository_->insert(imported, false);
        historyRepository_->putBack(withoutRowsImportedAgain(std::move(queued)));
    };
}

std::vector<store::TableWrites> HistoryDataManager::outboxWrites() const {
    return {historyRepository_->writesSoFar()};
}

std::vector<store::history::PendingHistoryChangeEntity> HistoryDataManager::withoutRowsImportedAgain(
    std::vector<store::history::PendingHistoryChangeEntity> queued) const {
    std::vector<std::string> imported;
    for (const auto& row : queued) {
        if (HistoryRepository::isQueuedByImport(row)) imported.push_back(row.uuid());
    }
    const auto importedAgain = historyRepository_->uuidsWithRow(imported);
    std::erase_if(queued, [&](const auto& row) {
        return HistoryRepository::isQueuedByImport(row) && importedAgain.contains(row.uuid());
    });
    return queued;
}

void HistoryDataManager::performInitialSetup() {
    historyRepository_->insert(readHostHistory(), false);
}

std::vector<sync::data::entity::History> HistoryDataManager::readHostHistory() const {
    client::logInfo("Inserting history...");
    // History the host drops on exit is not uploaded either.
    if (onExitSettingOrFalse([&] { return clientSettings_->clearHistoryOnExitEnabled(); })) return {};
    return keepFittingTexts(clientDataProvider_->getHistory(kImportLimit));
}

}  // namespace com::kurno::sync::synchronization::impl::data
