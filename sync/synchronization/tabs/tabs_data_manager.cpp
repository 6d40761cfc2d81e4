#include "sync/synchronization/tabs/tabs_data_manager.h"

#include <utility>
#include <vector>

#include "sync/client/log.h"
#include "sync/synchronization/impl/data/on_exit_setting.h"
#include "sync/synchronization/impl/text_limit.h"

namespace com::kurno::sync::synchronization::impl::data {

TabsDataManager::TabsDataManager(std::shared_ptr<client::ClientDataProvider> clientDataProvider,
                                 std::shared_ptr<client::ClientSettings> clientSettings,
                                 const std::shared_ptr<store::SyncDatabase>& database)
    : clientDataProvider_(std::move(clientDataProvider)),
      clientSettings_(std::move(clientSettings)),
      localTabsRepository_(database->localTabQueries()),
      offsetRepository_(database->offsetQueries()),
      remoteTabsRepository_(database->remoteTabQueries()) {}

void TabsDataManager::clearData() {
    localTabsRepository_.removeAll();
    remoteTabsRepository_.queries().removeAll();
    offsetRepository_.setTabsOffset(std::nullopt);
}

// The queued rows go back before the import, which rewrites each tab the host still has open
// with what it showed when read; a closed tab's deletion stays queued.
TabsDataManager::ResetWrites TabsDataManager::readHostForReset() {
    return [this, imported = readHostTabs()] {
        const auto queued = localTabsRepository_.getAll();
        clearData();
        localTabsRepository_.putBack(queued);
        localTabsRepository_.insert(imported, false);
    };
}

std::vector<store::TableWrites> TabsDataManager::outboxWrites() const {
    return {localTabsRepository_.writesSoFar()};
}

void TabsDataManager::performInitialSetup() {
    localTabsRepository_.insert(readHostTabs(), false);
}

std::vector<sync::data::entity::Tab> TabsDataManager::readHostTabs() const {
    client::logInfo("Inserting tabs...");
    // Tabs the host closes on exit are not uploaded either.
    if (onExitSettingOrFalse([&] { return clientSettings_->closeNormalTabsOnExitEnabled(); })) return {};
    return keepFittingTexts(clientDataProvider_->getTabs(kImportLimit));
}

}  // namespace com::kurno::sync::synchronization::impl::data
