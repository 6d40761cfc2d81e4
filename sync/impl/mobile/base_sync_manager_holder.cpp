/*
 * Implements the shared part of a host's holder on top of the subclass's hooks. Each guarded
 * operation checks the user through isUserAuthorized and isUserVerified, then hands a block to
 * execute, and the subclass decides where and when that block runs. The encryption operations
 * throw for an invalid user and pass the engine's answer to the callback. The removal notices and
 * the triggered sync do nothing for an invalid user. A triggered sync maps the trigger to
 * candidate scopes, filters them through wantsScope and runs the engine's sync between the start
 * and finish hooks.
 */
#include "sync/impl/mobile/base_sync_manager_holder.h"

#include <utility>

#include "sync/data/synchronization/action_type.h"
#include "sync/data/synchronization/sync_action.h"

namespace com::kurno::sync::client::mobile {

using data::synchronization::ActionType;
using data::synchronization::SyncScope;
using triggers::SyncTrigger;

BaseSyncManagerHolder::InvalidUserException::InvalidUserException()
    : KurnoException("User is not authorized or not verified.",
                     "com.kurno.sync.client.mobile.BaseSyncManagerHolder.InvalidUserException") {}

// candidateScopes falls back to allScopes_ for triggers that name no single scope, so adding a
// scope here widens every such sync.
BaseSyncManagerHolder::BaseSyncManagerHolder()
    : allScopes_{SyncScope::BOOKMARKS, SyncScope::HISTORY, SyncScope::SETTINGS, SyncScope::TABS,
                 SyncScope::PASSWORDS} {}

bool BaseSyncManagerHolder::isValidUser() {
    // The check runs when the operation is called, not when execute later runs the block, so a
    // deferred block may run after the user's state changed.
    return isUserAuthorized() && isUserVerified();
}

void BaseSyncManagerHolder::executeForValidUserOrThrow(Block block) {
    // Throws on the caller's thread before execute sees the block, so nothing is queued for an
    // invalid user.
    if (!isValidUser()) throw InvalidUserException();
    execute(std::move(block));
}

void BaseSyncManagerHolder::executeForValidUser(Block block) {
    // In this variant an invalid user drops the block, and the caller cannot tell that it was
    // dropped.
    if (isValidUser()) execute(std::move(block));
}

// The engine's answer reaches the callback unchanged; a failure before it leaves the block and
// the callback is not called.
void BaseSyncManagerHolder::disableEncryption(Callback<encryption::DisableEncryptionResult> callback) {
    executeForValidUserOrThrow(
        [this, callback = std::move(callback)] { callback(getSyncManager()->disableEncryption()); });
}

void BaseSyncManagerHolder::enableEncryption(std::vector<std::string> words,
                                             Callback<encryption::EnableEncryptionResult> callback) {
    // words is moved into the block, so the caller's list need not outlive a deferred run.
    executeForValidUserOrThrow([this, words = std::move(words), callback = std::move(callback)] {
        callback(getSyncManager()->enableEncryption(words));
    });
}

void BaseSyncManagerHolder::generateWordsForKeyPhrase(Callback<std::vector<std::string>> callback) {
    executeForValidUserOrThrow(
        [this, callback = std::move(callback)] { callback(getSyncManager()->generateWordsForKeyPhrase()); });
}

void BaseSyncManagerHolder::getEncryptionStatus(Callback<encryption::EncryptionStatusResult> callback) {
    executeForValidUserOrThrow(
        [this, callback = std::move(callback)] { callback(getSyncManager()->getEncryptionStatus()); });
}

void BaseSyncManagerHolder::isEncryptionSupported(Callback<bool> callback) {
    executeForValidUserOrThrow(
        [this, callback = std::move(callback)] { callback(getSyncManager()->isEncryptionSupported()); });
}

void BaseSyncManagerHolder::resetEncryption(Callback<encryption::ResetEncryptionResult> callback) {
    executeForValidUserOrThrow(
        [this, callback = std::move(callback)] { callback(getSyncManager()->resetEncryption()); });
}

void BaseSyncManagerHolder::verifyKeyPhrase(std::vector<std::string> words,
                                            Callback<encryption::KeyPhraseVerificationResult> callback) {
    executeForValidUserOrThrow([this, words = std::move(words), callback = std::move(callback)] {
        callback(getSyncManager()->verifyKeyPhrase(words));
    });
}

// The engine is asked for afresh for every id: the subclass may hand out another one meanwhile.
void BaseSyncManagerHolder::onTabsSetRemoved(std::vector<std::string> ids) {
    executeForValidUser([this, ids = std::move(ids)] {
        for (const auto& id : ids)
            getSyncManager()->onTabAction(
                data::synchronization::TabSyncAction(ActionType::DELETE, id, std::nullopt));
    });
}

void BaseSyncManagerHolder::onHistorySetRemoved(std::vector<std::string> ids) {
    executeForValidUser([this, ids = std::move(ids)] {
        for (const auto& id : ids) {
            getSyncManager()->onHistoryAction(
                data::synchronization::HistorySyncAction(ActionType::DELETE, id, std::nullopt));
        }
        // The listener of the thread the block runs on, which need not be the caller's.
        if (const auto listener = triggers::syncTriggerListener())
            listener->requestSync(SyncTrigger::HISTORY_DELETED);
    });
}

void BaseSyncManagerHolder::performSyncFromTrigger(SyncTrigger trigger) {
    // trigger is captured by value because the block may run after this call returns.
    executeForValidUser([this, trigger] { syncFromTrigger(trigger); });
}

std::vector<SyncScope> BaseSyncManagerHolder::candidateScopes(SyncTrigger trigger) const {
    // Each of these triggers names the one scope its screen or event concerns; for example,
    // HISTORY_DELETED gives {HISTORY}.
    switch (trigger) {
        case SyncTrigger::TABS_MANAGER_SHOWN:
            return {SyncScope::TABS};
        case SyncTrigger::HISTORY_SCREEN_SHOWN:
        case SyncTrigger::HISTORY_SCREEN_CLOSED:
        case SyncTrigger::HISTORY_DELETED:
            return {SyncScope::HISTORY};
        case SyncTrigger::SETTINGS_SCREEN_SHOWN:
        case SyncTrigger::SETTINGS_SCREEN_CLOSED:
            return {SyncScope::SETTINGS};
        case SyncTrigger::BOOKMARKS_SCREEN_SHOWN:
        case SyncTrigger::BOOKMARKS_CHANGED:
            return {SyncScope::BOOKMARKS};
        case SyncTrigger::PASSWORDS_CHANGED:
        case SyncTrigger::PASSWORD_MANAGER_SETTINGS_SCREEN_CLOSED:
        case SyncTrigger::ENCRYPTION_KEY_CHANGED:
            return {SyncScope::PASSWORDS};
        // These four triggers, and any value not listed in the switch, reach the return below and
        // ask for every scope.
        case SyncTrigger::SESSION_START:
        case SyncTrigger::PERIODIC_SYNC:
        case SyncTrigger::PROFILE_SETTINGS_SCREEN_CLOSED:
        case SyncTrigger::EMAIL_VERIFIED:
            break;
    }
    return allScopes_;
}

// The hooks around the sync are the subclass's business: their failures neither stop the sync
// nor fail the block, and are not reported.
void BaseSyncManagerHolder::syncFromTrigger(SyncTrigger trigger) {
    try {
        // onSyncStarted runs before the engine is fetched, so the hook sees the sync start even if
        // getSyncManager then throws.
        onSyncStarted(trigger);
    } catch (...) {}
    // The engine is fetched once for the whole sync, unlike the per-id removal loops.
    const auto manager = getSyncManager();
    std::vector<SyncScope> scopes;
    // The filter keeps candidate order. For example, SESSION_START with wantsScope refusing
    // PASSWORDS syncs BOOKMARKS, HISTORY, SETTINGS and TABS; if every scope is refused, the engine
    // is still asked to sync an empty list.
    for (const SyncScope scope : candidateScopes(trigger)) {
        if (wantsScope(scope)) scopes.push_back(scope);
    }
    const auto result = manager->sync(scopes);
    // A throw from sync or logMessage leaves the block before onSyncFinished, so the finish hook
    // is skipped.
    logMessage("Sync result = [" + result.toString() + "].");
    try {
        onSyncFinished(result);
    } catch (...) {}
}

}  // namespace com::kurno::sync::client::mobile
