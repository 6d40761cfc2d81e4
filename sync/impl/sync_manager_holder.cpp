/*
 * Implements the C-facing holder. The first operation that needs the engine wires it: it installs
 * the host clock and logger, opens the database, builds the host-backed providers, the encrypter
 * and the factory, and registers the remote devices listener. Operations that reach the engine run
 * inside guardedSyncCall, so a failure is reported and answered by a failure value instead of
 * reaching the host. The liveness shared with the clock, the logger and the devices manager ends
 * in the destructor. releaseSyncManager undoes the wiring, so the next operation wires again.
 */
#include "sync/impl/sync_manager_holder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "sync/client/log.h"
#include "sync/impl/client_data_provider_impl.h"
#include "sync/impl/client_logger_impl.h"
#include "sync/impl/client_settings_impl.h"
#include "sync/impl/guarded_host_logger.h"
#include "sync/impl/host_clock.h"
#include "sync/impl/profile_info_provider_impl.h"
#include "sync/impl/sync_actions_performer_impl.h"
#include "sync/impl/sync_call_wrapper.h"
#include "sync/impl/wired_thread.h"
#include "sync/platform/platform_encrypter.h"
#include "sync/platform/time.h"
#include "sync/store/repository/tabs/remote_tabs_repository.h"
#include "sync/synchronization/sync_manager_factory.h"

namespace com::kurno::sync::impl {
namespace {

using data::synchronization::ActionType;
using data::synchronization::HistorySyncAction;
using data::synchronization::SyncScope;
using data::synchronization::SyncScopeResult;
using data::synchronization::TabSyncAction;
using synchronization::SyncManager;
using RemoteTabsTracker = data::repository::tabs::RemoteTabsRepository::RemoteTabsTracker;

using GetText = const char* (*)(void* userData);

}  // namespace

SyncManagerHolder::SyncManagerHolder(HolderHost host, const HolderCallbacks& callbacks, ServerAccess server)
    : host_(std::move(host)), callbacks_(callbacks), server_(std::move(server)) {}

// The engine a gone holder leaves registered on its thread keeps running over the database
// until it goes too: a run under way when the host let go of the holder stores its end state.
SyncManagerHolder::~SyncManagerHolder() {
    // Liveness ends first, so the clock and the devices manager, and the logger given the same
    // liveness, stop reaching the host before the database is detached.
    liveness_.end();
    database_.detach();
}

// ---- wiring

std::shared_ptr<SyncManager> SyncManagerHolder::getOrCreateSyncManager() {
    // Once the engine is wired, every later operation reuses it.
    if (syncManager_) return syncManager_;
    // A host function the wiring calls may call the holder again. Until the engine exists there
    // is nothing to run that operation on, and a second wiring would reopen the database the
    // first one builds its engine over.
    if (wiring_) throw std::logic_error("The sync engine is still being set up");
    wiring_ = true;
    // This resets wiring_ however wire ends, by return or by throw, so a failed wiring can be
    // retried by the next operation.
    const std::unique_ptr<bool, void (*)(bool*)> wiringEnds(&wiring_, [](bool* wiring) { *wiring = false; });
    wire();
    // wire can return without an engine when a host call inside it released the holder; for
    // example, registerRemoteDevices returns early after releaseSyncManager reset syncManager_.
    if (!syncManager_) throw std::logic_error("The holder was released while it set up its sync engine");
    return syncManager_;
}

void SyncManagerHolder::wire() {
    tearDownWhenThreadEnds();
    const auto& c = callbacks_;
    const auto& handles = host_.handles;

    // The clock is required up front, so a missing clock fails the wiring before anything is
    // installed and the source never holds a NULL function.
    requireHostFunction(c.getCurrentUtcTimeMillisCImpl, "getCurrentUtcTimeMillisCImpl");
    platform::Time::instance()->setTimeSource(
        hostTimeSource(handles, c.getCurrentUtcTimeMillisCImpl, c.getCurrentUtcTimeMillisCImplUd, liveness_));

    // The logger is required too; it is wrapped in GuardedHostLogger with liveness_ and installed
    // before the database opens.
    requireHostFunction(c.onLogEventCImpl, "onLogEventCImpl");
    const auto logger = std::make_shared<GuardedHostLogger>(
        std::make_shared<ClientLoggerImpl>(handles, c.onLogEventCImpl, c.onLogEventCImplUd), liveness_);
    client::setLogger(logger);

    // A NULL directory fails the wiring with HostFailure before any store is opened.
    const std::string directory = databaseDirectory();
    const auto database = database_.open(kDatabaseName, directory);

    const auto dataProvider = std::make_shared<ClientDataProviderImpl>(
        handles, c.getAllBookmarksCImpl, c.getAllBookmarksCImplUd, c.getHistoryCImpl, c.getHistoryCImplUd,
        c.getTabsCImpl, c.getTabsCImplUd, c.getAllPasswordsCImpl, c.getAllPasswordsCImplUd);
    const auto actionsPerformer = std::make_shared<SyncActionsPerformerImpl>(
        handles, c.applyBookmarkActionsCImpl, c.applyBookmarkActionsCImplUd, c.applyHistoryActionsCImpl,
        c.applyHistoryActionsCImplUd, c.applyPasswordActionsCImpl, c.applyPasswordActionsCImplUd);
    const auto profileInfoProvider = std::make_shared<ProfileInfoProviderImpl>(
        handles, c.getProfileIdCImpl, c.getProfileIdCImplUd, c.getProfileTokenCImpl, c.getProfileTokenCImplUd,
        c.getDeviceIdCImpl, c.getDeviceIdCImplUd);
    const auto settings = std::make_shared<ClientSettingsImpl>();

    const auto encrypter = std::make_shared<platform::PlatformEncrypter>(
        hostFunctionOf<platform::CipherFunction>(c.encryptCImpl), c.encryptCImplUd,
        hostFunctionOf<platform::CipherFunction>(c.decryptCImpl), c.decryptCImplUd,
        hostFunctionOf<platform::PublicKeyFunction>(c.generatePublicKeyCImpl), c.generatePublicKeyCImplUd,
        hostFunctionOf<platform::ReadStringFunction>(c.readStringCImpl),
        hostFunctionOf<platform::FreeStringFunction>(c.freeStringCImpl));
    const auto endpoint =
        server_.endpoint ? server_.endpoint : std::make_shared<data::api::EndpointUrlProviderImpl>();

    synchronization::SyncManagerFactory factory(database, endpoint, dataProvider, actionsPerformer,
                                                profileInfoProvider, settings, encrypter, logger,
                                                server_.httpClient);
    SyncManager::init(factory, false);
    const auto manager = SyncManager::getInstance();
    // releaseSyncManager closes database_ in between, so a mismatch here shows that the holder was
    // released during init.
    if (database_.database() != database) {
        // Released from inside the engine's first import: the engine would run on a closed store.
        SyncManager::clearInstance();
        throw std::logic_error("The holder was released while it set up its sync engine");
    }
    // The engine is the holder's before the host first hears of it, so that the host can use it
    // from inside that call.
    syncManager_ = manager;
    try {
        registerRemoteDevices(manager);
    } catch (...) {
        // The engine this attempt registered goes with it, so that the next operation can wire.
        if (syncManager_ == manager) {
            syncManager_.reset();
            SyncManager::clearInstance();
        }
        throw;
    }
}

void SyncManagerHolder::registerRemoteDevices(const std::shared_ptr<SyncManager>& manager) {
    // The devices manager gets the same liveness, so it stops pushing to the host once the holder
    // is gone, even while it stays registered.
    auto devices =
        std::make_shared<RemoteDevicesManager>(host_.handles, callbacks_.onRemoteDevicesUpdatedCImpl,
                                               callbacks_.onRemoteDevicesUpdatedCImplUd, liveness_);
    // The engine's current devices go to the host once, right away and before registration, and
    // this host call may release the holder.
    devices->setRemoteDevices(manager->getRemoteDevices());
    // Released from inside that call: nothing of this wiring may stay registered.
    if (syncManager_ != manager) return;
    // From here on, the engine's tab updates reach the host through this manager.
    RemoteTabsTracker::instance().listener = devices;
    remoteDevicesManager_ = std::move(devices);
}

std::string SyncManagerHolder::databaseDirectory() {
    const HostFunction<GetText> function("getDatabaseDirectoryCImpl", callbacks_.getDatabaseDirectoryCImpl,
                                         callbacks_.getDatabaseDirectoryCImplUd);
    const char* directory = function.call(*host_.handles);
    // The host's text is copied into the returned string at once.
    if (directory == nullptr) throw HostFailure("the host function getDatabaseDirectoryCImpl answered NULL");
    return directory;
}

void SyncManagerHolder::releaseSyncManager() {
    guardedSyncCall([this] {
        // The tracker's listener is reset only when this holder registered one.
        if (remoteDevicesManager_) RemoteTabsTracker::instance().listener.reset();
        remoteDevicesManager_.reset();
        // The engine instance is cleared before database_ is closed, so no engine is left over a
        // closed store.
        SyncManager::clearInstance();
        syncManager_.reset();
        database_.close();
        platform::Time::instance()->setTimeSource({});
    });
}

// ---- syncs

bool SyncManagerHolder::syncScope(SyncScope scope) {
    const auto result = getOrCreateSyncManager()->sync({scope});
    const auto& results = result.scopeResults();
    // True only if every scope result succeeded: results {ok, failed} give false, and an empty
    // result list gives true.
    return std::all_of(results.begin(), results.end(),
                       [](const SyncScopeResult& r) { return r.isSuccessful(); });
}

bool SyncManagerHolder::syncBookmarks() {
    // Any failure, a failed wiring included, is reported and answered false.
    return guardedSyncCall([this] { return syncScope(SyncScope::BOOKMARKS); }, false);
}

bool SyncManagerHolder::syncHistory() {
    return guardedSyncCall([this] { return syncScope(SyncScope::HISTORY); }, false);
}

bool SyncManagerHolder::syncTabs() {
    return guardedSyncCall([this] { return syncScope(SyncScope::TABS); }, false);
}

std::optional<SyncScopeResult> SyncManagerHolder::syncPasswords() {
    return guardedSyncCall(
        [this] {
            // Only the PASSWORDS entry of the result is returned; any other entries are ignored.
            const auto result = getOrCreateSyncManager()->sync({SyncScope::PASSWORDS});
            for (const auto& scopeResult : result.scopeResults()) {
                if (scopeResult.scope() == SyncScope::PASSWORDS)
                    return std::optional<SyncScopeResult>(scopeResult);
            }
            // A result without a PASSWORDS entry counts as a failure: the throw is reported and
            // the caller gets an empty optional.
            throw std::runtime_error("Collection contains no element matching the predicate.");
        },
        std::optional<SyncScopeResult>());
}

void SyncManagerHolder::resetPasswordsData() {
    guardedSyncCall([this] { getOrCreateSyncManager()->resetScopeData(SyncScope::PASSWORDS); });
}

void SyncManagerHolder::clearAllData() {
    guardedSyncCall([this] { getOrCreateSyncManager()->clearAllData(); });
}

// ---- encryption

encryption::DisableEncryptionResult SyncManagerHolder::disableEncryption() {
    // Each encryption operation answers its result type's failure value when the wiring or the
    // engine fails: ERROR, INVALID for the status, an empty list for the words and false for
    // support.
    return guardedSyncCall([this] { return getOrCreateSyncManager()->disableEncryption(); },
                           encryption::DisableEncryptionResult::ERROR);
}

encryption::EnableEncryptionResult SyncManagerHolder::enableEncryption(
    const std::vector<std::string>& words) {
    // words is captured by reference because guardedSyncCall runs the body at once, before this
    // call returns.
    return guardedSyncCall([this, &words] { return getOrCreateSyncManager()->enableEncryption(words); },
                           encryption::EnableEncryptionResult::ERROR);
}

std::vector<std::string> SyncManagerHolder::generateWordsForKeyPhrase() {
    return guardedSyncCall([this] { return getOrCreateSyncManager()->generateWordsForKeyPhrase(); },
                           std::vector<std::string>());
}

encryption::EncryptionStatusResult SyncManagerHolder::getEncryptionStatus() {
    return guardedSyncCall([this] { return getOrCreateSyncManager()->getEncryptionStatus(); },
                           encryption::EncryptionStatusResult::INVALID);
}

bool SyncManagerHolder::isEncryptionSupported() {
    return guardedSyncCall([this] { return getOrCreateSyncManager()->isEncryptionSupported(); }, false);
}

encryption::ResetEncryptionResult SyncManagerHolder::resetEncryption() {
    return guardedSyncCall([this] { return getOrCreateSyncManager()->resetEncryption(); },
                           encryption::ResetEncryptionResult::ERROR);
}

encryption::KeyPhraseVerificationResult SyncManagerHolder::verifyKeyPhrase(
    const std::vector<std::string>& words) {
    return guardedSyncCall([this, &words] { return getOrCreateSyncManager()->verifyKeyPhrase(words); },
                           encryption::KeyPhraseVerificationResult::ERROR);
}

// ---- local changes

std::vector<data::entity::RemoteDevice> SyncManagerHolder::getRemoteDevices() const {
    // Read from the devices manager's stored value without wiring the engine; the list is empty
    // before wiring and until the engine has sent a device list.
    if (!remoteDevicesManager_ || !remoteDevicesManager_->remoteDevices()) return {};
    return *remoteDevicesManager_->remoteDevices();
}

void SyncManagerHolder::onHistoryAction(const HistorySyncAction& action) {
    // A failed single notice is reported once and dropped.
    guardedSyncCall([this, &action] { getOrCreateSyncManager()->onHistoryAction(action); });
}

void SyncManagerHolder::onTabAction(const TabSyncAction& action) {
    guardedSyncCall([this, &action] { getOrCreateSyncManager()->onTabAction(action); });
}

void SyncManagerHolder::onPasswordDeleted(const std::string& id) {
    guardedSyncCall([this, &id] { getOrCreateSyncManager()->onPasswordDeleted(id); });
}

// The per-id operation of the set notices: its own wrapper reports a failure, and the notice's
// wrapper reports it again as it ends the notice.
void SyncManagerHolder::recordHistoryAction(const HistorySyncAction& action) {
    // Unlike onHistoryAction, this rethrows, so the first failing id ends the loop and later ids
    // are not recorded.
    wrappedSyncCall([this, &action] { getOrCreateSyncManager()->onHistoryAction(action); });
}

void SyncManagerHolder::recordTabAction(const TabSyncAction& action) {
    wrappedSyncCall([this, &action] { getOrCreateSyncManager()->onTabAction(action); });
}

void SyncManagerHolder::onBookmarksDeleted(void* hostSet) {
    guardedSyncCall([this, hostSet] {
        // The ids are read from the host before the engine is fetched, so a failing reader fails
        // the notice without wiring.
        const auto ids =
            readIds(callbacks_.getDeletedBookmarkIdsCImpl, callbacks_.getDeletedBookmarkIdsCImplUd,
                    "getDeletedBookmarkIdsCImpl", hostSet);
        getOrCreateSyncManager()->onBookmarksDeleted(ids);
    });
}

void SyncManagerHolder::onHistorySetRemoved(void* hostSet) {
    guardedSyncCall([this, hostSet] {
        // readIds runs once, before the loop, and each id becomes its own DELETE without data;
        // with ids a, b and c where b fails, only a is recorded.
        for (const auto& id :
             readIds(callbacks_.getRemovedHistoryIdsCImpl, callbacks_.getRemovedHistoryIdsCImplUd,
                     "getRemovedHistoryIdsCImpl", hostSet)) {
            recordHistoryAction(HistorySyncAction(ActionType::DELETE, id, std::nullopt));
        }
    });
}

void SyncManagerHolder::onTabsSetRemoved(void* hostSet) {
    guardedSyncCall([this, hostSet] {
        // This follows the history set's flow: the ids are read first, then one DELETE is recorded
        // per id.
        for (const auto& id : readIds(callbacks_.getRemovedTabIdsCImpl, callbacks_.getRemovedTabIdsCImplUd,
                                      "getRemovedTabIdsCImpl", hostSet)) {
            recordTabAction(TabSyncAction(ActionType::DELETE, id, std::nullopt));
        }
    });
}

// Every element is checked before any id is used, so a set with one element that is not a text
// records nothing. An absent element names no item and is skipped.
std::vector<std::string> SyncManagerHolder::readIds(void* function, void* userData, const char* name,
                                                    void* hostSet) {
    // The reader pointer is not checked here; the call throws HostFailure with this name if the
    // pointer is NULL, which fails the notice.
    const HostFunction<IdReader> reader(name, function, userData);
    auto& handles = *host_.handles;
    // A fresh list is made for each read and released when readIds returns, after its elements
    // have been copied out.
    const CallHandle list(handles, handles.newFillableList());
    // The host fills the list from hostSet during this call.
    reader.call(handles, hostSet, list.get());
    std::vector<std::string> ids;
    for (const auto& element : handles.filledElements(list.get())) {
        if (element) ids.push_back(host_.textOf(element));
    }
    return ids;
}

}  // namespace com::kurno::sync::impl
