/*
 * Provides the C callbacks of a desktop holder over one DeviceHost, which each function gets back
 * as its user data. Fill functions add the device's records to a library list through the exported
 * table. Apply functions unwrap the library's action list and hand the actions to the device's
 * performer. The rest answer the local server's fixed profile, the device id and directory, the
 * wall clock and the test cipher. callbacksOf pairs each function with the host pointer in
 * HolderCallbacks order, and createHolder spreads that struct into the table's create, so the host
 * must outlive any holder made over it.
 */
#include "testing/holder_host/host_functions.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/frame/handle.h"
#include "sync/capi/frame/list_object.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/impl/host_handles.h"
#include "testing/server/local_sync_server.h"

namespace kurno::testing::holder_host {

namespace {

namespace capi = com::kurno::sync::capi;
namespace impl = com::kurno::sync::impl;
namespace syncdata = com::kurno::sync::data::synchronization;
using server::LocalSyncServer;

// Every function gets back the DeviceHost that callbacksOf stored beside it.
DeviceHost& hostOf(void* userData) {
    return *static_cast<DeviceHost*>(userData);
}

template <class F>
void* pointerOf(F* function) {
    // Each slot is stored as void* with no check of its signature, so each function's parameters
    // must match what its place in HolderCallbacks expects.
    return reinterpret_cast<void*>(function);
}

// Adds the device's records to the list the library handed over, through the table.
template <class R>
void addAll(void* list, const std::vector<R>& records) {
    // Each record becomes its own handle, is added through the table and has that handle disposed
    // at once, so the element lives on only through the list.
    const auto& util = libkurnosync_symbols()->root.com.kurno.sync.util;
    for (const auto& object : impl::objectsOf(records)) {
        void* element = capi::newHandle(object);
        util.addToList({list}, {element});
        libkurnosync_symbols()->DisposeStablePointer(element);
    }
}

// The actions behind the list handle the library handed over.
template <class A>
std::vector<A> actionsOf(void* list, const char* operation) {
    // A handle whose object is not a ListObject yields no actions, and the performer is then
    // handed an empty list.
    const auto* actions = dynamic_cast<const capi::ListObject*>(capi::objectOf(list).get());
    if (actions == nullptr) return {};
    return impl::recordsOf<A>(actions->elements(), operation);
}

void fillBookmarks(void* userData, void* list) {
    addAll(list, hostOf(userData).device.dataProvider->getAllBookmarks());
}

// The limit goes to the provider unchanged.
void fillHistory(void* userData, void* list, int32_t limit) {
    addAll(list, hostOf(userData).device.dataProvider->getHistory(limit));
}

void fillTabs(void* userData, void* list, int32_t limit) {
    addAll(list, hostOf(userData).device.dataProvider->getTabs(limit));
}

void fillPasswords(void* userData, void* list) {
    addAll(list, hostOf(userData).device.dataProvider->getAllPasswords());
}

// The performer's bool comes back to the library as 1 or 0.
uint8_t applyBookmarks(void* userData, void* actions) {
    return hostOf(userData).device.actionsPerformer->applyBookmarkActions(
        actionsOf<syncdata::BookmarkSyncAction>(actions, "applyBookmarkActions"));
}

uint8_t applyHistory(void* userData, void* actions) {
    return hostOf(userData).device.actionsPerformer->applyHistoryActions(
        actionsOf<syncdata::HistorySyncAction>(actions, "applyHistoryActions"));
}

uint8_t applyPasswords(void* userData, void* actions) {
    return hostOf(userData).device.actionsPerformer->applyPasswordActions(
        actionsOf<syncdata::PasswordSyncAction>(actions, "applyPasswordActions"));
}

// Both profile answers are the local server's constants, so every device host signs in as the same
// profile.
int64_t profileId(void* /*userData*/) {
    return LocalSyncServer::kProfileId;
}

const char* profileToken(void* /*userData*/) {
    return LocalSyncServer::kToken;
}

const char* deviceId(void* userData) {
    return hostOf(userData).device.id().c_str();
}

// The browser tells the holder of no removal through a set: the engine finds what went.
void readNoIds(void* /*userData*/, void* /*hostSet*/, void* /*list*/) {}

// The device list is ignored; only the browser's hook runs, and only when one is set.
void devicesUpdated(void* userData, void* /*devices*/) {
    auto& host = hostOf(userData);
    if (host.onDevicesPushed) host.onDevicesPushed();
}

// Log events are dropped.
void logEvent(void* /*userData*/, void* /*level*/, const char* /*message*/) {}

// Milliseconds since the Unix epoch, from the system clock.
int64_t currentTime(void* /*userData*/) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The directory text is copied into the host when it is built, so this pointer stays valid while
// the host lives.
const char* databaseDirectory(void* userData) {
    return hostOf(userData).directory.c_str();
}

// Each host has its own cipher context, so its call counts and key-pair cache are kept apart from
// other hosts.
void* encrypt(void* userData, const char* text, const char* privateKey, const char* publicKey) {
    return kurno_test_cipher_encrypt(&hostOf(userData).cipher, text, privateKey, publicKey);
}

void* decrypt(void* userData, const char* text, const char* privateKey, const char* publicKey) {
    return kurno_test_cipher_decrypt(&hostOf(userData).cipher, text, privateKey, publicKey);
}

void* publicKeyOf(void* userData, const char* privateKey) {
    return kurno_test_cipher_generate_public_key(&hostOf(userData).cipher, privateKey);
}

}  // namespace

// The order must follow HolderCallbacks: twenty functions, each followed by the same user data,
// then the result reader and freer with none, 42 pointers in all. readNoIds fills the three
// removal-reading slots.
impl::HolderCallbacks callbacksOf(DeviceHost& host) {
    void* ud = &host;
    return {pointerOf(&fillBookmarks),
            ud,
            pointerOf(&fillHistory),
            ud,
            pointerOf(&fillTabs),
            ud,
            pointerOf(&applyBookmarks),
            ud,
            pointerOf(&applyHistory),
            ud,
            pointerOf(&profileId),
            ud,
            pointerOf(&profileToken),
            ud,
            pointerOf(&deviceId),
            ud,
            pointerOf(&readNoIds),
            ud,
            pointerOf(&readNoIds),
            ud,
            pointerOf(&readNoIds),
            ud,
            pointerOf(&devicesUpdated),
            ud,
            pointerOf(&logEvent),
            ud,
            pointerOf(&fillPasswords),
            ud,
            pointerOf(&applyPasswords),
            ud,
            pointerOf(&currentTime),
            ud,
            pointerOf(&databaseDirectory),
            ud,
            pointerOf(&encrypt),
            ud,
            pointerOf(&decrypt),
            ud,
            pointerOf(&publicKeyOf),
            ud,
            pointerOf(&kurno_test_cipher_read_string),
            pointerOf(&kurno_test_cipher_free_string)};
}

void* createHolder(const impl::HolderCallbacks& callbacks) {
    // std::apply spreads the tuple from pointersOf as create's arguments; .ref is the raw handle,
    // which the caller must dispose.
    return std::apply(libkurnosync_symbols()->root.com.kurno.sync.impl.SyncManagerHolder.create,
                      impl::pointersOf(callbacks))
        .ref;
}

}  // namespace kurno::testing::holder_host
