#include "sync/synchronization/passwords/passwords_synchronizer.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "sync/data/entity_type_name.h"
#include "sync/data/model/ordered_map.h"
#include "sync/merge/passwords/password_items.h"
#include "sync/synchronization/impl/text_limit.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

// The host's version, as the merge read it, of every password an action changes.
HostVersionsRead hostVersionsOf(const std::vector<sync::data::synchronization::PasswordSyncAction>& actions,
                                const std::vector<sync::data::synchronization::SyncItem>& clientItems) {
    HostVersionsRead read;
    for (const auto& action : actions)
        read.note(action.uuid(), std::nullopt);
    if (read.empty()) return read;
    for (const auto& item : clientItems) {
        if (read.isNoted(item.uuid())) read.note(item.uuid(), item.payload());
    }
    return read;
}

}  // namespace

PasswordsSynchronizer::PasswordsSynchronizer(
    std::shared_ptr<sync::data::api::ProfileApiClient> profileApiClient,
    std::shared_ptr<encryption::SyncItemEncrypter> itemEncrypter,
    std::shared_ptr<sync::data::repository::internal::OffsetRepository> offsetRepository,
    std::shared_ptr<sync::data::repository::passwords::PasswordsRepository> passwordsRepository,
    std::shared_ptr<client::ClientDataProvider> clientDataProvider,
    std::shared_ptr<client::SyncActionsPerformer> syncActionsPerformer,
    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettingsRepository,
    std::shared_ptr<merge::passwords::PasswordsServerStateCalculator> serverStateCalculator,
    std::shared_ptr<merge::passwords::PasswordsMerger> passwordsMerger, std::shared_ptr<platform::Time> time)
    : EntitySynchronizer(std::move(profileApiClient), sync::data::EntityTypeName::PASSWORD,
                         std::move(itemEncrypter)),
      offsetRepository_(std::move(offsetRepository)),
      passwordsRepository_(std::move(passwordsRepository)),
      clientDataProvider_(std::move(clientDataProvider)),
      syncActionsPerformer_(std::move(syncActionsPerformer)),
      sdkSettingsRepository_(std::move(sdkSettingsRepository)),
      serverStateCalculator_(std::move(serverStateCalculator)),
      passwordsMerger_(std::move(passwordsMerger)),
      time_(std::move(time)) {}

std::optional<std::string> PasswordsSynchronizer::currentOffset() {
    return offsetRepository_->passwordsOffset();
}

void PasswordsSynchronizer::setCurrentOffset(const std::optional<std::string>& offset) {
    offsetRepository_->setPasswordsOffset(offset);
}

void PasswordsSynchronizer::cleanUpPushedItems(const std::vector<SyncItem>& /*clientItems*/) {
    if (locallyDeleted_ && !locallyDeleted_->empty())
        passwordsRepository_->removeQueuedDeletions(*locallyDeleted_);
}

std::vector<sync::data::synchronization::SyncItem> PasswordsSynchronizer::getClientItemsToPush() {
    std::vector<SyncItem> items;
    std::vector<sync::data::entity::Password> passwords = clientDataProvider_->getAllPasswords();
    items.reserve(passwords.size());
    for (sync::data::entity::Password& password : passwords) {
        if (fitsTextLimit(password)) items.push_back(merge::passwords::toPasswordItem(std::move(password)));
    }
    return items;
}

std::optional<std::string> PasswordsSynchronizer::getEntityPrivateKey() {
    return sdkSettingsRepository_->privateKey();
}

std::optional<std::string> PasswordsSynchronizer::getEntityPublicKey() {
    return sdkSettingsRepository_->publicKey();
}

merge::MergeResult<PasswordsSynchronizer::PasswordSyncAction> PasswordsSynchronizer::mergeItems(
    const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& clientItems) {
    mergedPasswords_.clear();
    locallyDeleted_ = passwordsRepository_->getQueuedDeletions();
    std::vector<std::string> locallyDeletedUuids;
    locallyDeletedUuids.reserve(locallyDeleted_->size());
    for (const store::QueuedUuid& queued : *locallyDeleted_)
        locallyDeletedUuids.push_back(queued.uuid);
    stored_ = passwordsRepository_->getStoredSynchronizedState();
    const bool isFirstSync = !currentOffset().has_value();
    // Without an offset the pull reads the server's log from its start and brings the server's
    // whole state. A snapshot kept by a run cut short after its apply may describe a log the
    // server has dropped since (another device switched the key): taken as the server's, it
    // would hide that the server no longer holds what the host does.
    const auto serverState = serverStateCalculator_->calculate(
        isFirstSync ? std::vector<SyncItem>() : stored_->items, serverItems);
    const int64_t lastSyncTimeMs = sdkSettingsRepository_->latestPasswordsSyncTimeMs();

    // A run cut short after the host applied its changes stored neither its snapshot nor its
    // time; what it left lets a deletion made since win over what the host had already seen.
    merge::passwords::PasswordsMerger::HostKnowledge hostKnowledge{
        sdkSettingsRepository_->latestPasswordsAppliedTimeMs(), std::move(stored_->items)};
    merge::passwords::PasswordsMergeResult result =
        passwordsMerger_->merge(clientItems, locallyDeletedUuids, serverState.items,
                                serverState.remotelyDeletedUuids, lastSyncTimeMs, isFirstSync, hostKnowledge);
    stored_->items = std::move(hostKnowledge.agreedItems);

    agreedOnceApplied_.clear();
    agreedIsAsRead_ = false;
    if (!result.changesToPush().empty() || !result.clientSyncActions().empty()) {
        std::optional<std::vector<SyncItem>> agreed = agreedOnceApplied(stored_->items, result);
        agreedIsAsRead_ = !agreed;
        if (agreed) agreedOnceApplied_ = std::move(*agreed);
    }
    hasMutualDeletions_ = result.hasMutualDeletions();
    pulledWholeLog_ = isFirstSync;
    hostVersionsRead_ = hostVersionsOf(result.clientSyncActions(), clientItems);
    mergedPasswords_ = result.takeMergedPasswordsList();
    return {result.takeClientSyncActions(), result.takeChangesToPush()};
}

// Neither the clean-up nor the state update reads the host's items, which the merge has copied
// where it keeps them: they are let go before the run goes on.
merge::MergeResult<PasswordsSynchronizer::PasswordSyncAction> PasswordsSynchronizer::mergeTakingClientItems(
    const std::vector<SyncItem>& serverItems, std::vector<SyncItem>& clientItems) {
    merge::MergeResult<PasswordSyncAction> result = mergeItems(serverItems, clientItems);
    std::vector<SyncItem>().swap(clientItems);
    return result;
}

void PasswordsSynchronizer::onSyncStarted() {
    syncStartTimeMs_ = time_->getCurrentUtcTimeMillis();
}

void PasswordsSynchronizer::onSyncEnded() noexcept {
    mergedPasswords_ = {};
    locallyDeleted_.reset();
    pulledWholeLog_ = false;
    hostVersionsRead_.clear();
    agreedOnceApplied_ = {};
    agreedIsAsRead_ = false;
    stored_.reset();
}

// The last agreed versions, updated with every merged password that is not waiting to be pushed
// (both sides hold it once the host has applied the actions), without those the host deletes. A
// password being pushed keeps its last agreed version until the push is known to have landed.
// None when they are the snapshot's rows as they are: writing them would then change nothing.
std::optional<std::vector<sync::data::synchronization::SyncItem>> PasswordsSynchronizer::agreedOnceApplied(
    const std::vector<SyncItem>& snapshot, const merge::passwords::PasswordsMergeResult& result) {
    std::unordered_set<std::string_view> pushed;
    for (const SyncItem& item : result.changesToPush())
        pushed.insert(item.uuid());
    util::OrderedMap<std::string_view, const SyncItem*> agreed;
    for (const SyncItem& item : snapshot)
        agreed.put(item.uuid(), &item);
    bool changed = false;
    for (const SyncItem& item : result.mergedPasswordsList()) {
        if (pushed.contains(item.uuid())) continue;
        const SyncItem* const* held = agreed.find(item.uuid());
        changed = changed || held == nullptr || (*held)->payload() != item.payload() ||
                  (*held)->isDeleted() != item.isDeleted();
        agreed.put(item.uuid(), &item);
    }
    for (const PasswordSyncAction& action : result.clientSyncActions())
        if (action.actionType() == sync::data::synchronization::ActionType::DELETE)
            changed = agreed.erase(action.uuid()) || changed;
    if (!changed) return std::nullopt;
    std::vector<SyncItem> items;
    items.reserve(agreed.size());
    for (const auto& [uuid, item] : agreed)
        items.push_back(*item);
    return items;
}

// Once the host has applied the run's changes, the pushes may still fail or the process die
// before the run stores its state: what the host is to hold is kept first. The time and the
// snapshot go together, since the next merge reads one as the moment of the other.
bool PasswordsSynchronizer::performSyncActions(const std::vector<PasswordSyncAction>& actions) {
    std::vector<PasswordSyncAction> onHost = actionsOnPasswordsAsRead(actions);
    // Kept before the host applies: a browser killed after its host stored the pulled passwords,
    // before the call returned, must still let a deletion made next on either side win over those
    // versions. A refused apply puts back what was kept before.
    const int64_t seenBefore = sdkSettingsRepository_->latestPasswordsAppliedTimeMs();
    const bool reachesTheHost = !onHost.empty();
    if (reachesTheHost) keepWhatTheHostHolds();
    if (!syncActionsPerformer_->applyPasswordActions(std::move(onHost))) {
        if (reachesTheHost) putBackWhatWasKept(seenBefore);
        return false;
    }
    if (!reachesTheHost) keepWhatTheHostHolds();
    // Once the agreed versions are written, the table no longer holds what was read.
    if (!agreedOnceApplied_.empty()) stored_.reset();
    agreedOnceApplied_ = {};
    return true;
}

// The time of this run as the moment up to which the host has seen the server's passwords, with
// the versions both sides hold once the host has applied the run's actions.
void PasswordsSynchronizer::keepWhatTheHostHolds() {
    inOneTransaction([&] {
        sdkSettingsRepository_->setLatestPasswordsAppliedTimeMs(syncStartTimeMs_);
        if (!agreedOnceApplied_.empty()) {
            passwordsRepository_->saveSynchronizedState(agreedOnceApplied_);
        } else if (agreedIsAsRead_ && stored_ && !stored_->items.empty() &&
                   !passwordsRepository_->holdsAsRead(*stored_)) {
            passwordsRepository_->saveSynchronizedState(stored_->items);
            stored_.reset();
        }
    });
}

// The host applied nothing: the time and the snapshot are again those from before the run.
void PasswordsSynchronizer::putBackWhatWasKept(int64_t seenBefore) {
    inOneTransaction([&] {
        sdkSettingsRepository_->setLatestPasswordsAppliedTimeMs(seenBefore);
        if (!agreedOnceApplied_.empty() && stored_)
            passwordsRepository_->saveSynchronizedState(stored_->items);
    });
}

// The host is read again right before the apply: a password the user changed or removed since
// the merge read it keeps the user's change, which the next run merges with the server's
// version. The snapshot still takes the server's version, which is what the server holds.
std::vector<PasswordsSynchronizer::PasswordSyncAction> PasswordsSynchronizer::actionsOnPasswordsAsRead(
    const std::vector<PasswordSyncAction>& actions) {
    if (actions.empty() || hostVersionsRead_.empty()) return actions;
    std::unordered_map<std::string, std::string> now;
    for (SyncItem& item : getClientItemsToPush()) {
        if (hostVersionsRead_.isNoted(item.uuid())) now.insert_or_assign(item.uuid(), item.payload());
    }
    return hostVersionsRead_.actionsOnItemsAsRead(actions, now, "Passwords",
                                                  [](const PasswordSyncAction&, auto&) {});
}

// The snapshot is rewritten whenever it may have changed: also when the run pulled items that
// the merge took without anything to apply or push (a server password equal to the host's),
// or a later deletion of such a password on the host would not find it and never be pushed.
// A run that read the server's whole log did not start from the snapshot, which may still name
// passwords the server no longer holds (left by a run cut short after its apply, before the
// server dropped its log): kept, the next run would take them for the server's and put them
// back on the host.
void PasswordsSynchronizer::updateSynchronizedState(const merge::MergeResult<PasswordSyncAction>& mergeResult,
                                                    const std::vector<SyncItem>& serverItems,
                                                    const std::vector<SyncItem>& /*clientItems*/) {
    const bool unchanged = !pulledWholeLog_ && !hasMutualDeletions_ &&
                           mergeResult.itemsToSaveLocally().empty() &&
                           mergeResult.itemsToSaveRemotely().empty() && serverItems.empty();
    if (!unchanged) {
        if (stored_) {
            passwordsRepository_->saveSynchronizedState(mergedPasswords_, *stored_);
        } else {
            passwordsRepository_->saveSynchronizedState(mergedPasswords_);
        }
    }
    sdkSettingsRepository_->setLatestPasswordsSyncTimeMs(syncStartTimeMs_);
}

}  // namespace com::kurno::sync::synchronization::impl
