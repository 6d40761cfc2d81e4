#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sync/capi/frame/entry_frame.h"
#include "sync/capi/holders/host_backed_bindings.h"
#include "sync/impl/holder_callbacks.h"
#include "sync/impl/sync_call_wrapper.h"
#include "sync/impl/sync_manager_holder.h"

namespace com::kurno::sync::capi {

// The desktop holder as the table offers it.

ObjectRef newSyncManagerHolder(const impl::HolderCallbacks& callbacks);

// The table's entry, which passes the host's pointers one by one, in the order of the holder's
// list of callbacks.
template <class... Pointers>
requires(sizeof...(Pointers) == impl::kHolderCallbackCount &&
         (std::is_same_v<Pointers, void*> && ...)) ObjectRef newSyncManagerHolder(Pointers... pointers) {
    return newSyncManagerHolder(impl::HolderCallbacks{pointers...});
}

// The server that holders made through the table from now on send the engine's requests to: the
// built-in one unless a host embedding the library in C++ names another (tests name theirs).
void setServerOfNewHolders(impl::ServerAccess server);

// The texts of a host's list of key-phrase words: an element that is not a text fails the entry.
std::vector<std::string> wordsOf(const ObjectRef& list);

// The frame of a holder operation's entry. A refused argument fails the operation before the
// holder runs it, and is reported as the holder reports its own failures: the host sees one
// kind of line for every failed holder operation, and no entry line besides.
template <class R, class Body, class Failure>
R runHolderEntry(std::string_view /*member*/, Body&& body, Failure&& failure) noexcept {
    return runEntryReportedBy<R>(impl::reportSyncCallFailure, std::forward<Body>(body),
                                 std::forward<Failure>(failure));
}

template <class R, class Body>
R runHolderEntry(std::string_view member, Body&& body) noexcept {
    return runHolderEntry<R>(member, std::forward<Body>(body), [] { return failureValue<R>(); });
}

inline impl::SyncManagerHolder& holderOf(const ObjectRef& self) {
    return hostBacked(as<impl::SyncManagerHolder>(self));
}

// A holder operation; the holder reports and answers its own failures, so the frame only sees a
// handle of another class.
template <auto Operation, class... Args>
decltype(auto) onHolder(const ObjectRef& self, Args&&... args) {
    return (holderOf(self).*Operation)(std::forward<Args>(args)...);
}

template <auto Operation>
auto onHolderWithWords(const ObjectRef& self, const ObjectRef& words) {
    auto& holder = holderOf(self);
    return (holder.*Operation)(wordsOf(words));
}

template <auto Operation, class Action>
void onHolderAction(const ObjectRef& self, const ObjectRef& action) {
    auto& holder = holderOf(self);
    (holder.*Operation)(*as<Action>(action));
}

ObjectRef holderKeyPhraseWords(const ObjectRef& self);
ObjectRef holderRemoteDevices(const ObjectRef& self);

}  // namespace com::kurno::sync::capi
