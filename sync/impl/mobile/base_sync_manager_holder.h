#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sync/data/model/exception.h"
#include "sync/data/model/object.h"
#include "sync/data/synchronization/sync_result.h"
#include "sync/data/synchronization/sync_scope.h"
#include "sync/encryption/disable_encryption_result.h"
#include "sync/encryption/enable_encryption_result.h"
#include "sync/encryption/encryption_status_result.h"
#include "sync/encryption/key_phrase_verification_result.h"
#include "sync/encryption/reset_encryption_result.h"
#include "sync/synchronization/sync_actions_receiver.h"
#include "sync/synchronization/sync_manager.h"
#include "sync/synchronization/triggers/sync_trigger.h"
#include "sync/synchronization/triggers/sync_trigger_listener.h"

namespace com::kurno::sync::client::mobile {

// The base of a host's own holder, for hosts that drive the engine through the library's object
// model rather than through C callbacks. The subclass supplies the engine, the user's state, where
// and when work runs, a log sink and the hooks; this class adds the guarded encryption operations,
// the bulk removal notices and the sync a trigger asks for. It wires and owns nothing.
class BaseSyncManagerHolder : public synchronization::SyncActionsReceiver,
                              public triggers::SyncTriggerListener {
public:
    using SyncScope = data::synchronization::SyncScope;
    using SyncTrigger = triggers::SyncTrigger;
    using Block = std::function<void()>;
    template <class Result>
    using Callback = std::function<void(Result)>;

    // What the guarded encryption operations throw for a user who may not use them.
    class InvalidUserException : public util::KurnoException, public util::Object {
    public:
        KURNO_OBJECT_TYPE("com.kurno.sync.client.mobile.BaseSyncManagerHolder.InvalidUserException",
                          util::Object)

        InvalidUserException();
        std::string toString() const override { return KurnoException::toString(); }
    };

    KURNO_OBJECT_TYPE("com.kurno.sync.client.mobile.BaseSyncManagerHolder",
                      synchronization::SyncActionsReceiver, triggers::SyncTriggerListener)

    BaseSyncManagerHolder();

    // The five scopes in declaration order.
    const std::vector<SyncScope>& allScopes() const { return allScopes_; }

    // The subclass's part, in the order of the class's operations.
    virtual void execute(Block block) = 0;
    virtual std::shared_ptr<synchronization::SyncManager> getSyncManager() = 0;
    virtual void hostHook() = 0;
    // Whether a triggered sync includes the scope.
    virtual bool wantsScope(SyncScope scope) = 0;
    virtual bool isUserAuthorized() = 0;
    // Asked only after isUserAuthorized answered true.
    virtual bool isUserVerified() = 0;
    // Receives the result line of a triggered sync.
    virtual void logMessage(const std::string& text) = 0;
    void onAllowedHttpWebsiteAction(
        const data::synchronization::AllowedHttpWebsiteSyncAction& action) override = 0;
    void onAllowedPopupWebsiteAction(
        const data::synchronization::AllowedPopupWebsiteSyncAction& action) override = 0;
    void onBookmarksDeleted(const std::vector<std::string>& ids) override = 0;
    void onHistoryAction(const data::synchronization::HistorySyncAction& action) override = 0;
    void onPasswordDeleted(const std::string& id) override = 0;
    void onSettingChanged(data::settings::SettingKey key) override = 0;
    virtual void onSyncFinished(const data::synchronization::SyncResult& result) = 0;
    virtual void onSyncStarted(SyncTrigger trigger) = 0;
    void onTabAction(const data::synchronization::TabSyncAction& action) override = 0;
    virtual void onUnspecifiedHook() = 0;
    void requestSync(SyncTrigger trigger) override = 0;

    // The guarded encryption operations: for a user who is not authorized or not verified they
    // throw InvalidUserException and run nothing; otherwise execute runs the engine's operation
    // and hands its answer to the callback.
    void disableEncryption(Callback<encryption::DisableEncryptionResult> callback);
    void enableEncryption(std::vector<std::string> words,
                          Callback<encryption::EnableEncryptionResult> callback);
    void generateWordsForKeyPhrase(Callback<std::vector<std::string>> callback);
    void getEncryptionStatus(Callback<encryption::EncryptionStatusResult> callback);
    void isEncryptionSupported(Callback<bool> callback);
    void resetEncryption(Callback<encryption::ResetEncryptionResult> callback);
    void verifyKeyPhrase(std::vector<std::string> words,
                         Callback<encryption::KeyPhraseVerificationResult> callback);

    // For a valid user only, silently nothing otherwise: one deletion per id in list order; for
    // history, then HISTORY_DELETED to the trigger listener of the thread that runs the block.
    void onTabsSetRemoved(std::vector<std::string> ids);
    void onHistorySetRemoved(std::vector<std::string> ids);
    // For a valid user only: syncs the trigger's scopes that wantsScope accepts.
    void performSyncFromTrigger(SyncTrigger trigger);

    // The scopes a trigger asks for, before the filter.
    std::vector<SyncScope> candidateScopes(SyncTrigger trigger) const;

private:
    void executeForValidUserOrThrow(Block block);
    void executeForValidUser(Block block);
    bool isValidUser();
    void syncFromTrigger(SyncTrigger trigger);

    std::vector<SyncScope> allScopes_;
};

}  // namespace com::kurno::sync::client::mobile
