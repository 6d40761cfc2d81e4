#pragma once

#include <memory>
#include <string>

#include "sync/capi/frame/entry_frame.h"
#include "sync/capi/frame/function_objects.h"
#include "sync/capi/holders/host_backed_bindings.h"
#include "sync/impl/mobile/base_sync_manager_holder.h"

namespace com::kurno::sync::capi {

// The abstract holder as the table offers it. No entry makes a holder, a trigger or a function
// object: these members serve a host that links a class of its own derived from the holder.

using Holder = client::mobile::BaseSyncManagerHolder;

ObjectRef newInvalidUserException();
// The library implements none of the holder's abstract operations, so it makes no holder: the
// entry fails with one ERROR line and answers a NULL handle.
ObjectRef newBaseSyncManagerHolder();

// A trigger handle; the table admits NULL there, since no entry makes one, but no operation runs
// on an absent trigger.
triggers::SyncTrigger triggerArg(const ObjectRef& trigger);

void holderDisableEncryption(const ObjectRef& self, const ObjectRef& callback);
void holderEnableEncryption(const ObjectRef& self, const ObjectRef& words, const ObjectRef& callback);
void holderExecute(const ObjectRef& self, const ObjectRef& block);
void holderGenerateWordsForKeyPhrase(const ObjectRef& self, const ObjectRef& callback);
void holderGetEncryptionStatus(const ObjectRef& self, const ObjectRef& callback);
std::shared_ptr<synchronization::SyncManager> holderSyncManager(const ObjectRef& self);
void holderHostHook(const ObjectRef& self);
void holderIsEncryptionSupported(const ObjectRef& self, const ObjectRef& callback);
bool holderIsUserAuthorized(const ObjectRef& self);
bool holderIsUserVerified(const ObjectRef& self);
void holderLogMessage(const ObjectRef& self, const std::string& text);
void holderOnHistorySetRemoved(const ObjectRef& self, const ObjectRef& ids);
void holderOnSyncFinished(const ObjectRef& self, const ObjectRef& result);
void holderOnSyncStarted(const ObjectRef& self, const ObjectRef& trigger);
void holderOnTabsSetRemoved(const ObjectRef& self, const ObjectRef& ids);
void holderOnUnspecifiedHook(const ObjectRef& self);
void holderPerformSyncFromTrigger(const ObjectRef& self, const ObjectRef& trigger);
void holderRequestSync(const ObjectRef& self, const ObjectRef& trigger);
void holderResetEncryption(const ObjectRef& self, const ObjectRef& callback);
void holderVerifyKeyPhrase(const ObjectRef& self, const ObjectRef& words, const ObjectRef& callback);
bool holderWantsScope(const ObjectRef& self, const ObjectRef& scope);

}  // namespace com::kurno::sync::capi
