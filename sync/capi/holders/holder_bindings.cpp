/*
 * Entry bodies for the abstract mobile holder: each converts the host's handles into C++ values
 * and runs the BaseSyncManagerHolder member of the same name on the host's derived object. For
 * asynchronous operations, the host's one-argument function object is wrapped as the member's
 * callback, and each answer reaches it converted back into an object: a bool boxed, a string
 * vector as a text list, an enum result as its enum constant. Creating the abstract holder always
 * fails. A trigger handle is checked for NULL before any holder member runs.
 */
#include "sync/capi/holders/holder_bindings.h"

#include <utility>
#include <vector>

#include "sync/capi/engine/engine_bindings.h"
#include "sync/capi/frame/box_object.h"

namespace com::kurno::sync::capi {
namespace {

// Every entry below reaches the holder through this one conversion of its self handle.
Holder& baseHolderOf(const ObjectRef& self) {
    return operated<Holder>(self);
}

// The resultObject overloads are picked by callbackOf's Result type at compile time; a Result with
// no matching overload does not compile.
ObjectRef resultObject(bool value) {
    return std::make_shared<const BoxObject<BooleanBox>>(value);
}

ObjectRef resultObject(const std::vector<std::string>& texts) {
    return textList(texts);
}

// The overload that the enum result types resolve to; the host receives the enum constant's
// object, whose text is the constant's name, such as ALREADY_DISABLED.
template <util::DescribedEnum E>
ObjectRef resultObject(E value) {
    return util::enumConstant(value);
}

// The host's function object receives the engine's answer as an object; the callback keeps the
// function object for as long as the holder's execute keeps the block.
template <class Result>
Holder::Callback<Result> callbackOf(const ObjectRef& callback) {
    // The lambda captures the function object by value, so the host's callback stays alive as long
    // as this callback does; invoke's return value is discarded.
    return
        [function = as<Function1Object>(callback)](Result result) { function->invoke(resultObject(result)); };
}

}  // namespace

ObjectRef newInvalidUserException() {
    return std::make_shared<const Holder::InvalidUserException>();
}

ObjectRef newBaseSyncManagerHolder() {
    // Always throws; the entry turns this into one ERROR line and a NULL handle, as the create
    // check in the holder tests expects.
    throw PreconditionFailure(
        "BaseSyncManagerHolder is abstract: a host derives its own holder class, the library makes none");
}

triggers::SyncTrigger triggerArg(const ObjectRef& trigger) {
    // Checked here, before enumArg and before any holder member, so a NULL trigger fails its entry
    // without the guard's questions being asked.
    if (!trigger) throw PreconditionFailure("NULL handle for trigger");
    return enumArg<triggers::SyncTrigger>(trigger);
}

void holderDisableEncryption(const ObjectRef& self, const ObjectRef& callback) {
    baseHolderOf(self).disableEncryption(callbackOf<encryption::DisableEncryptionResult>(callback));
}

void holderEnableEncryption(const ObjectRef& self, const ObjectRef& words, const ObjectRef& callback) {
    auto& holder = baseHolderOf(self);
    // textsOf runs before enableEncryption is entered, so a list element that cannot be converted
    // fails the entry with the holder untouched.
    holder.enableEncryption(textsOf(words), callbackOf<encryption::EnableEncryptionResult>(callback));
}

void holderExecute(const ObjectRef& self, const ObjectRef& block) {
    // The block's function object is captured by value, so it outlives this entry if the holder
    // runs the block later; the block's result is dropped.
    baseHolderOf(self).execute([function = as<Function0Object>(block)] { function->invoke(); });
}

void holderGenerateWordsForKeyPhrase(const ObjectRef& self, const ObjectRef& callback) {
    baseHolderOf(self).generateWordsForKeyPhrase(callbackOf<std::vector<std::string>>(callback));
}

void holderGetEncryptionStatus(const ObjectRef& self, const ObjectRef& callback) {
    baseHolderOf(self).getEncryptionStatus(callbackOf<encryption::EncryptionStatusResult>(callback));
}

std::shared_ptr<synchronization::SyncManager> holderSyncManager(const ObjectRef& self) {
    return baseHolderOf(self).getSyncManager();
}

void holderHostHook(const ObjectRef& self) {
    baseHolderOf(self).hostHook();
}

void holderIsEncryptionSupported(const ObjectRef& self, const ObjectRef& callback) {
    baseHolderOf(self).isEncryptionSupported(callbackOf<bool>(callback));
}

bool holderIsUserAuthorized(const ObjectRef& self) {
    return baseHolderOf(self).isUserAuthorized();
}

bool holderIsUserVerified(const ObjectRef& self) {
    return baseHolderOf(self).isUserVerified();
}

void holderLogMessage(const ObjectRef& self, const std::string& text) {
    baseHolderOf(self).logMessage(text);
}

void holderOnHistorySetRemoved(const ObjectRef& self, const ObjectRef& ids) {
    auto& holder = baseHolderOf(self);
    holder.onHistorySetRemoved(textsOf(ids));
}

void holderOnSyncFinished(const ObjectRef& self, const ObjectRef& result) {
    auto& holder = baseHolderOf(self);
    // The holder receives a reference to the converted result, valid only until this call returns.
    holder.onSyncFinished(*as<data::synchronization::SyncResult>(result));
}

void holderOnSyncStarted(const ObjectRef& self, const ObjectRef& trigger) {
    auto& holder = baseHolderOf(self);
    holder.onSyncStarted(triggerArg(trigger));
}

void holderOnTabsSetRemoved(const ObjectRef& self, const ObjectRef& ids) {
    auto& holder = baseHolderOf(self);
    holder.onTabsSetRemoved(textsOf(ids));
}

void holderOnUnspecifiedHook(const ObjectRef& self) {
    baseHolderOf(self).onUnspecifiedHook();
}

void holderPerformSyncFromTrigger(const ObjectRef& self, const ObjectRef& trigger) {
    auto& holder = baseHolderOf(self);
    holder.performSyncFromTrigger(triggerArg(trigger));
}

void holderRequestSync(const ObjectRef& self, const ObjectRef& trigger) {
    auto& holder = baseHolderOf(self);
    holder.requestSync(triggerArg(trigger));
}

void holderResetEncryption(const ObjectRef& self, const ObjectRef& callback) {
    baseHolderOf(self).resetEncryption(callbackOf<encryption::ResetEncryptionResult>(callback));
}

void holderVerifyKeyPhrase(const ObjectRef& self, const ObjectRef& words, const ObjectRef& callback) {
    auto& holder = baseHolderOf(self);
    holder.verifyKeyPhrase(textsOf(words), callbackOf<encryption::KeyPhraseVerificationResult>(callback));
}

bool holderWantsScope(const ObjectRef& self, const ObjectRef& scope) {
    auto& holder = baseHolderOf(self);
    // Answers the host's own scope filter directly; the recording holder in the tests answers true
    // for TABS.
    return holder.wantsScope(enumArg<data::synchronization::SyncScope>(scope));
}

}  // namespace com::kurno::sync::capi
