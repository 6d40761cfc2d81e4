/*
 * Entry helpers for the engine, its registry and factory, and the tabs data manager. operated
 * gives the object behind a handle as a mutable T so an operation can run on it, and sharedArg
 * turns a handle into the shared_ptr<T> that constructors take. The encryption and receiver
 * helpers are templates over the receiver's class, so one body serves the engine, the holder and
 * any other implementation with the same member functions. List arguments of words or ids are
 * turned into strings with textsOf, and enum arguments are read with enumArg before the call.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/capi/frame/entry_frame.h"
#include "sync/capi/frame/list_object.h"
#include "sync/capi/holders/host_backed_bindings.h"
#include "sync/capi/store/table_bindings.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/encryption/encryption_manager.h"
#include "sync/synchronization/sync_actions_receiver.h"
#include "sync/synchronization/sync_manager.h"
#include "sync/synchronization/sync_manager_factory.h"
#include "sync/synchronization/sync_manager_registry.h"
#include "sync/synchronization/tabs/tabs_data_manager.h"

namespace com::kurno::sync::capi {

// The engine, its registry and factory, the tabs data manager and the two interfaces the engine
// implements, as the table offers them. Interface members call the operation of whatever object
// the handle refers to.

// The object behind a handle as T, to run an operation that changes it.
template <class T>
T& operated(const ObjectRef& self) {
    // as<T> checks and views the receiver, and hostBacked yields the object that the operation
    // then runs on.
    return hostBacked(as<T>(self));
}

template <class T>
std::shared_ptr<T> sharedArg(const ObjectRef& object) {
    // as<T> gives a pointer to const, while constructors such as the factory's take shared_ptr<T>.
    // The cast shares ownership with the handle instead of copying the object.
    return std::const_pointer_cast<T>(as<T>(object));
}

// A new read-only list of texts.
ObjectRef textList(const std::vector<std::string>& texts);

// ---- EncryptionManager, also through the engine
template <class Manager>
encryption::DisableEncryptionResult disableEncryptionOf(const ObjectRef& self) {
    // Instantiated with the engine class or any other manager class, so the same entry works
    // through either handle.
    return operated<Manager>(self).disableEncryption();
}
template <class Manager>
encryption::EnableEncryptionResult enableEncryptionOf(const ObjectRef& self, const ObjectRef& words) {
    // The words list is turned into strings before the call, so a bad element fails before the
    // manager is reached.
    return operated<Manager>(self).enableEncryption(textsOf(words));
}
template <class Manager>
ObjectRef wordsForKeyPhraseOf(const ObjectRef& self) {
    // The generated words come back as a new read-only list of TextObjects.
    return textList(operated<Manager>(self).generateWordsForKeyPhrase());
}
template <class Manager>
encryption::EncryptionStatusResult encryptionStatusOf(const ObjectRef& self) {
    return operated<Manager>(self).getEncryptionStatus();
}
template <class Manager>
bool encryptionSupportedBy(const ObjectRef& self) {
    return operated<Manager>(self).isEncryptionSupported();
}
template <class Manager>
encryption::ResetEncryptionResult resetEncryptionOf(const ObjectRef& self) {
    return operated<Manager>(self).resetEncryption();
}
template <class Manager>
encryption::KeyPhraseVerificationResult verifyKeyPhraseOf(const ObjectRef& self, const ObjectRef& words) {
    return operated<Manager>(self).verifyKeyPhrase(textsOf(words));
}

// ---- SyncActionsReceiver, also through the engine and the holder
template <class Receiver>
void receiveAllowedHttpWebsiteAction(const ObjectRef& self, const ObjectRef& action) {
    // The action handle is checked as the exact action class and passed on as a reference.
    operated<Receiver>(self).onAllowedHttpWebsiteAction(
        *as<data::synchronization::AllowedHttpWebsiteSyncAction>(action));
}
template <class Receiver>
void receiveAllowedPopupWebsiteAction(const ObjectRef& self, const ObjectRef& action) {
    operated<Receiver>(self).onAllowedPopupWebsiteAction(
        *as<data::synchronization::AllowedPopupWebsiteSyncAction>(action));
}
template <class Receiver>
void receiveBookmarksDeleted(const ObjectRef& self, const ObjectRef& ids) {
    // The ids list is turned into strings first, as with the encryption words.
    operated<Receiver>(self).onBookmarksDeleted(textsOf(ids));
}
template <class Receiver>
void receiveHistoryAction(const ObjectRef& self, const ObjectRef& action) {
    operated<Receiver>(self).onHistoryAction(*as<data::synchronization::HistorySyncAction>(action));
}
template <class Receiver>
void receivePasswordDeleted(const ObjectRef& self, const std::string& id) {
    operated<Receiver>(self).onPasswordDeleted(id);
}
template <class Receiver>
void receiveSettingChanged(const ObjectRef& self, const ObjectRef& key) {
    // The key handle is read as a SettingKey enum before the receiver sees it.
    operated<Receiver>(self).onSettingChanged(enumArg<data::settings::SettingKey>(key));
}
template <class Receiver>
void receiveTabAction(const ObjectRef& self, const ObjectRef& action) {
    operated<Receiver>(self).onTabAction(*as<data::synchronization::TabSyncAction>(action));
}

// ---- SyncManager.Statics: one object per thread, holding that thread's engine registry
const util::TypeInfo& syncManagerStaticsType();
// Each thread gets its own handle, and one handle keeps working on another thread and after its
// own thread ends.
ObjectRef syncManagerStatics();
void clearSyncManagerInstance(const ObjectRef& self);
std::shared_ptr<synchronization::SyncManager> syncManagerInstance(const ObjectRef& self);
// With force false, an existing engine is kept and the call fails; with true, it is replaced.
void initSyncManager(const ObjectRef& self, const ObjectRef& factory, bool force);

// ---- SyncManager
void clearAllSyncData(const ObjectRef& self);
ObjectRef engineRemoteDevices(const ObjectRef& self);
void resetSyncScopeData(const ObjectRef& self, const ObjectRef& scope);
// scopes is a list of SyncScope handles; a null element fails the entry before any sync starts.
data::synchronization::SyncResult syncScopes(const ObjectRef& self, const ObjectRef& scopes);

// ---- SyncManagerFactory
ObjectRef newSyncManagerFactory(const ObjectRef& database, const ObjectRef& endpointUrlProvider,
                                const ObjectRef& clientDataProvider, const ObjectRef& syncActionsPerformer,
                                const ObjectRef& profileInfoProvider, const ObjectRef& clientSettings,
                                const ObjectRef& platformEncrypter, const ObjectRef& clientLogger);
// Builds a new engine from the factory; it does not touch any registry.
std::shared_ptr<synchronization::SyncManager> createSyncManagerBy(const ObjectRef& self);

// ---- TabsDataManager
ObjectRef newTabsDataManager(const ObjectRef& clientDataProvider, const ObjectRef& clientSettings,
                             const ObjectRef& database);
// The scope is read without changing the manager; the other two entries change its data.
data::synchronization::SyncScope tabsDataManagerScope(const ObjectRef& self);
void clearTabsData(const ObjectRef& self);
void performTabsInitialSetup(const ObjectRef& self);

}  // namespace com::kurno::sync::capi
