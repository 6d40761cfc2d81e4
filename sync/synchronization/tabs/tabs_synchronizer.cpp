#include "sync/synchronization/tabs/tabs_synchronizer.h"

#include <span>

#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"
#include "sync/platform/time.h"
#include "sync/store/repository/chunks.h"
#include "sync/synchronization/impl/pulled_item_actions.h"

namespace com::kurno::sync::synchronization::impl {

using sync::data::EntityTypeName;
using sync::data::repository::tabs::RemoteTabsRepository;
using sync::data::synchronization::ActionType;
using sync::data::synchronization::TabSyncAction;

TabsSynchronizer::TabsSynchronizer(
    std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::tabs::LocalTabsRepository> localTabsRepository,
    std::shared_ptr<sync::data::repository::tabs::RemoteTabsRepository> remoteTabsRepository)
    : EntitySynchronizer(std::move(profileApiClient), EntityTypeName::TAB, nullptr),
      offsetRepository_(std::move(offsetRepository)),
      localTabsRepository_(std::move(localTabsRepository)),
      remoteTabsRepository_(std::move(remoteTabsRepository)) {}

std::optional<std::string> TabsSynchronizer::currentOffset() {
    return offsetRepository_->tabsOffset();
}

void TabsSynchronizer::setCurrentOffset(const std::optional<std::string>& offset) {
    offsetRepository_->setTabsOffset(offset);
}

void TabsSynchronizer::cleanUpPushedItems(const std::vector<SyncItem>& clientItems) {
    localTabsRepository_->removeUnchangedOf(rowsRead_.rowsReadOf(clientItems));
}

// A closed tab travels without its payload.
std::vector<TabsSynchronizer::SyncItem> TabsSynchronizer::getClientItemsToPush() {
    return rowsRead_.remember(localTabsRepository_->getAll(), [](const auto& row) {
        return SyncItem(row.uuid(), EntityTypeName::TAB, row.isDeleted() ? std::string() : row.payload(),
                        row.isDeleted());
    });
}

// Every local change is pushed, also one to a tab the server sent in this run.
merge::MergeResult<TabSyncAction> TabsSynchronizer::mergeItems(const std::vector<SyncItem>& serverItems,
                                                               const std::vector<SyncItem>& clientItems) {
    return {actionsOfPulledItems<TabSyncAction>(
                serverItems, EntityTypeName::TAB,
                [](std::string_view text) { return sync::data::adapter::toTab(text); }),
            clientItems};
}

bool TabsSynchronizer::performSyncActions(const std::vector<TabSyncAction>& actions) {
    storeRemoteTabs(actions);
    // Tabs closed on their device disappear, also when this run pulled nothing.
    remoteTabsRepository_->queries().remoteDeletedTabs();
    trimEveryDevice();
    announceRemoteDevices();
    return true;
}

// This device's own tabs come back from the server when a push's reply was lost or the whole
// log is pulled again: they are not another device's tabs and are not stored as such.
void TabsSynchronizer::storeRemoteTabs(const std::vector<TabSyncAction>& actions) const {
    if (actions.empty()) return;
    const auto& queries = remoteTabsRepository_->queries();
    const std::string ownDeviceId = profileApiClient()->profileInfoProvider()->getDeviceId();
    // The clock may be the host's: it is read before the store is held, once for the whole list.
    const int64_t storedAtMs = platform::Time::instance()->getCurrentUtcTimeMillis();
    sync::data::repository::forEachChunk(actions, [&](std::span<const TabSyncAction> chunk) {
        queries.transaction([&] {
            for (const auto& action : chunk)
                if (!action.item() || action.item()->deviceUuid() != ownDeviceId)
                    storeRemoteTab(action, storedAtMs);
        });
    });
}

// A tab the server sent but that cannot be read is left out rather than stored as an open tab
// with nothing in it: such a row could never be shown, and reading it back would fail every
// later tabs run. A deletion needs no readable payload.
void TabsSynchronizer::storeRemoteTab(const TabSyncAction& action, int64_t storedAtMs) const {
    const bool isDeleted = action.actionType() == ActionType::DELETE;
    const auto& tab = action.item();
    if (!isDeleted && !tab) {
        client::logWarning("Skipping a pulled tab that cannot be read, uuid = [" + action.uuid() + "].");
        return;
    }
    const std::string payload = isDeleted ? std::string() : sync::data::adapter::toJsonString(*tab);
    const std::string deviceUuid = tab ? tab->deviceUuid() : std::string();
    remoteTabsRepository_->queries().insert(action.uuid(), deviceUuid, payload, isDeleted, storedAtMs);
}

void TabsSynchronizer::trimEveryDevice() const {
    for (const auto& deviceUuid : remoteTabsRepository_->queries().getRemoteDeviceUuids().executeAsList())
        remoteTabsRepository_->keepNewestTabsOfDevice(deviceUuid, kMaxTabsPerDevice);
}

void TabsSynchronizer::announceRemoteDevices() const {
    auto devices = remoteTabsRepository_->getRemoteDevices();
    if (const auto listener = RemoteTabsRepository::RemoteTabsTracker::instance().listener)
        listener->onRemoteTabsUpdated(std::move(devices));
}

void TabsSynchronizer::updateSynchronizedState(const merge::MergeResult<TabSyncAction>&,
                                               const std::vector<SyncItem>&, const std::vector<SyncItem>&) {}

}  // namespace com::kurno::sync::synchronization::impl
