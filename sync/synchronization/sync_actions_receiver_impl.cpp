/*
 * Turns each local change a host reports into a row in the outbox table of its kind, either
 * directly through the database's query objects or through repositories made on first use. A site
 * change writes its row and tells that list's HostStateQueuedByReset inside one database
 * transaction. History and tab changes are first checked against their upload flags in the
 * SdkSettingsRepository, and history, tab and site changes whose item fails the text limit are
 * dropped before anything is written. The two on-exit settings go to the InternalSettingsProcessor
 * instead of the settings outbox. madeOnce builds the four repositories under one mutex and keeps
 * them for the object's life.
 */
#include "sync/synchronization/sync_actions_receiver_impl.h"

#include <optional>
#include <utility>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"
#include "sync/synchronization/impl/text_limit.h"

namespace com::kurno::sync::synchronization {

using data::settings::SettingKey;
using data::synchronization::ActionType;

namespace {

// Only DELETE counts as a deletion: REPLACE and CHANGE_UUID are recorded as changes with isDeleted
// false, as the tests check.
bool isDeletion(ActionType actionType) {
    return actionType == ActionType::DELETE;
}

// A change carries its item's payload; a deletion, or a change without an item, carries nothing.
template <class Action>
std::string payloadOf(const Action& action) {
    // A DELETE that still carries an item gets an empty payload too, so a deletion row never holds
    // the item's JSON.
    if (isDeletion(action.actionType()) || !action.item()) return "";
    return data::adapter::toJsonString(*action.item());
}

// An action without an item is never too long, so a deletion without an item always passes; a
// DELETE with an item is still checked on that item's texts.
template <class Action>
bool carriesTooLongTexts(const Action& action) {
    return action.item() && !impl::fitsTextLimit(*action.item());
}

}  // namespace

// sdkSettingsRepository_ is built from database_ after database_ has been moved in, and the three
// queuedByReset members take sdkSettingsRepository_; this works only because the header declares
// them in that order.
SyncActionsReceiverImpl::SyncActionsReceiverImpl(
    std::shared_ptr<store::SyncDatabase> database, std::shared_ptr<client::ClientSettings> clientSettings,
    std::shared_ptr<impl::InternalSettingsProcessor> internalSettingsProcessor)
    : database_(std::move(database)),
      clientSettings_(std::move(clientSettings)),
      internalSettingsProcessor_(std::move(internalSettingsProcessor)),
      sdkSettingsRepository_(std::make_shared<data::repository::internal::SdkSettingsRepository>(
          database_->syncManagerSettingsQueries())),
      settingsQueuedByReset_(sdkSettingsRepository_, data::EntityTypeName::SETTING),
      popupWebsitesQueuedByReset_(sdkSettingsRepository_, data::EntityTypeName::ALLOWED_POPUP_WEBSITE),
      httpWebsitesQueuedByReset_(sdkSettingsRepository_, data::EntityTypeName::ALLOWED_HTTP_WEBSITE) {}

// Permitted sites are recorded under the notice's uuid, whatever the kind of notice.
template <class Queries, class Action>
void SyncActionsReceiverImpl::recordWebsiteAction(const Queries& queries,
                                                  const impl::HostStateQueuedByReset& queuedByReset,
                                                  const Action& action) {
    // Returning before the transaction means a dropped change neither writes a row nor clears the
    // site from what the last reset queued.
    if (carriesTooLongTexts(action)) return;
    database_->transaction([&] {
        queries.insert(action.uuid(), payloadOf(action), isDeletion(action.actionType()));
        // The site is reported under the same uuid as its row, so the reset record and the outbox
        // agree on which site the host changed.
        queuedByReset.reportedByHost(action.uuid());
    });
}

void SyncActionsReceiverImpl::onAllowedHttpWebsiteAction(
    const data::synchronization::AllowedHttpWebsiteSyncAction& action) {
    recordWebsiteAction(database_->allowedHttpWebsiteQueries(), httpWebsitesQueuedByReset_, action);
}

void SyncActionsReceiverImpl::onAllowedPopupWebsiteAction(
    const data::synchronization::AllowedPopupWebsiteSyncAction& action) {
    recordWebsiteAction(database_->allowedPopupWebsiteQueries(), popupWebsitesQueuedByReset_, action);
}

void SyncActionsReceiverImpl::onBookmarksDeleted(const std::vector<std::string>& uuids) {
    deletedBookmarksRepository().insert(uuids);
}

void SyncActionsReceiverImpl::onHistoryAction(const data::synchronization::HistorySyncAction& action) {
    // The flag is checked before the text limit, so while recording is off, no item is measured.
    if (!sdkSettingsRepository_->shouldUploadClientHistory()) return;
    if (carriesTooLongTexts(action)) return;
    // The entry's own time travels in its payload; the column is for the import's rows only.
    database_->historyQueries().insert(action.uuid(), payloadOf(action), 0, isDeletion(action.actionType()));
}

void SyncActionsReceiverImpl::onPasswordDeleted(const std::string& uuid) {
    passwordsRepository().insertDeleted(uuid);
}

// These two keys never produce a settings row, even when the host's settings do not support them.
void SyncActionsReceiverImpl::onSettingChanged(SettingKey key) {
    // The on-exit settings are the library's own business and are never synced.
    if (key == SettingKey::CLOSE_NORMAL_TABS_ON_EXIT_ENABLED ||
        key == SettingKey::CLEAR_HISTORY_ON_EXIT_ENABLED) {
        internalSettingsProcessor_->process(key);
        return;
    }
    // The callback receives the uuid the repository stores the setting under; the tests show it is
    // the key's name and that repeated reports of one key leave one row.
    settingsRepository().insert(
        key, [this](const std::string& uuid) { settingsQueuedByReset_.reportedByHost(uuid); });
}

void SyncActionsReceiverImpl::onTabAction(const data::synchronization::TabSyncAction& action) {
    if (!sdkSettingsRepository_->shouldUploadClientTabs()) return;
    if (carriesTooLongTexts(action)) return;
    // The tests show this writes a row for a deletion, even without an item, and for a change
    // whose item has both a title and a url.
    localTabsRepository().insertTabIfValid(action.uuid(), action.item(), isDeletion(action.actionType()));
}

template <class Repository, class Make>
const Repository& SyncActionsReceiverImpl::madeOnce(std::unique_ptr<Repository>& repository, Make&& make) {
    // The lock is held across both the check and make(), so threads racing on first use build one
    // repository; the returned reference stays valid because the pointer is never reset.
    const std::lock_guard lock(repositoriesMutex_);
    if (!repository) repository = std::make_unique<Repository>(make());
    return *repository;
}

const data::repository::tabs::LocalTabsRepository& SyncActionsReceiverImpl::localTabsRepository() {
    return madeOnce(localTabsRepository_, [&] {
        return data::repository::tabs::LocalTabsRepository(database_->localTabQueries());
    });
}

const data::repository::settings::SettingsRepository& SyncActionsReceiverImpl::settingsRepository() {
    return madeOnce(settingsRepository_, [&] {
        return data::repository::settings::SettingsRepository(database_->settingQueries(), clientSettings_);
    });
}

const data::repository::bookmarks::DeletedBookmarksRepository&
SyncActionsReceiverImpl::deletedBookmarksRepository() {
    return madeOnce(deletedBookmarksRepository_, [&] {
        return data::repository::bookmarks::DeletedBookmarksRepository(
            database_->deletedBookmarkEntityQueries());
    });
}

const data::repository::passwords::PasswordsRepository& SyncActionsReceiverImpl::passwordsRepository() {
    return madeOnce(passwordsRepository_, [&] {
        return data::repository::passwords::PasswordsRepository(database_->deletedPasswordEntityQueries(),
                                                                database_->synchedPasswordEntityQueries());
    });
}

}  // namespace com::kurno::sync::synchronization
