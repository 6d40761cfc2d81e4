/*
 * Drives the engine entries end to end against a LocalSyncServer. One test shows that each
 * thread's registry is separate and that its statics handle stays usable after the thread ends.
 * Another wires an engine by hand from the table's host-backed parts and syncs HISTORY and TABS to
 * the server. A third runs the tabs data manager's import and clearing. Raw handles that outlive a
 * scope are disposed with DisposeStablePointer, while every other handle is held by Owned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/frame/handle.h"
#include "sync/capi/table_test_support.h"
#include "sync/client/log.h"
#include "sync/synchronization/engine_test_support.h"
#include "testing/cipher/test_cipher.h"

// Named, so that a unity build can put this file beside the others of the program.
namespace com::kurno::sync::capi::engine_objects {
namespace {

using namespace test_support;
using client::LogLevel;
using synchronization::testing::EngineDevice;
using synchronization::testing::LocalSyncServer;

// Shorthands for the sync root, the registry statics and the engine rows of the table.
const auto& kSync() {
    return api().root.com.kurno.sync;
}
const auto& kStatics() {
    return api().root.com.kurno.sync.synchronization.SyncManager.Statics;
}
const auto& kManager() {
    return api().root.com.kurno.sync.synchronization.SyncManager;
}
using StaticsRef = libkurnosync_kref_com_kurno_sync_synchronization_SyncManager_Statics;
using ManagerRef = libkurnosync_kref_com_kurno_sync_synchronization_SyncManager;
using FactoryRef = libkurnosync_kref_com_kurno_sync_synchronization_SyncManagerFactory;

// Two different handles can refer to one object, so identity is judged by the objects behind them.
// A null handle never counts as the same object.
bool sameObject(void* a, void* b) {
    return a != nullptr && b != nullptr && objectOf(a).get() == objectOf(b).get();
}

// Keeps only ERROR messages, which is how the tests count failed entries.
std::vector<std::string> errorsIn(const ::kurno::testing::RecordingLogger& logger) {
    std::vector<std::string> lines;
    for (const auto& event : logger.events())
        if (event.level == LogLevel::ERROR) lines.push_back(event.message);
    return lines;
}

// The logged lines carry a prefix before the entry name, so only the end of each line is compared.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Each thread has its own registry, empty at first. Its handle outlives the thread: used
// afterwards, from another thread, it still holds that thread's engine, never another's.
TEST(SyncManagerRegistry, EachThreadHasItsOwnAndItsHandleOutlivesTheThread) {
    LocalSyncServer server;
    EngineDevice device(server, "device-A");
    device.data->bookmarks = synchronization::testing::rootAndBar();
    const Owned factory(
        newHandle(std::make_shared<const synchronization::SyncManagerFactory>(device.factory())));
    void* statics = nullptr;
    void* first = nullptr;
    std::vector<std::string> seen;
    std::thread([&] {
        // Installed on this thread so that the errors of the calls made here are recorded in
        // device.logger.
        client::setLogger(device.logger);
        // A raw reference, not Owned, because it is used after the thread ends; it is disposed
        // near the end of the test.
        statics = kStatics()._instance().ref;
        const StaticsRef self{statics};
        // A fresh registry has no engine, so this call fails and logs the first of the two
        // expected errors.
        EXPECT_EQ(kStatics().getInstance(self).ref, nullptr);
        kStatics().init(self, factory.as<FactoryRef>(), false);
        first = kStatics().getInstance(self).ref;
        EXPECT_NE(first, nullptr);
        // A second init without force keeps the first engine and logs the second error.
        kStatics().init(self, factory.as<FactoryRef>(), false);
        const Owned kept(kStatics().getInstance(self));
        EXPECT_TRUE(sameObject(kept.ref(), first));
        // A new statics handle on the same thread reaches the same registry and the same engine.
        const Owned again(kStatics()._instance());
        const Owned viaAgain(kStatics().getInstance({again.ref()}));
        EXPECT_TRUE(sameObject(viaAgain.ref(), first));
        seen = errorsIn(*device.logger);
    }).join();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_TRUE(
        endsWith(seen[0], "SyncManager.Statics.getInstance failed: You must initialize SyncManager first."))
        << seen[0];
    EXPECT_TRUE(endsWith(seen[1], "SyncManager.Statics.init failed: SyncManager is already initialized."))
        << seen[1];

    // This thread's registry is another, empty one; the ended thread's still holds its engine.
    const auto previous = client::logger();
    client::setLogger(device.logger);
    device.logger->clear();
    const Owned mine(kStatics()._instance());
    // The main thread's own registry is empty, so this logs an error that the count below
    // includes.
    EXPECT_EQ(kStatics().getInstance({mine.ref()}).ref, nullptr);
    const Owned theirs(kStatics().getInstance({statics}));
    EXPECT_TRUE(sameObject(theirs.ref(), first));
    // The engine made on the ended thread still answers operations from this thread.
    const Owned status(kManager().getEncryptionStatus({first}));
    EXPECT_EQ(textOf(status.ref()), "DISABLED");

    // With force, the ended thread's registry gets a new engine in place of the old one.
    kStatics().init({statics}, factory.as<FactoryRef>(), true);
    const Owned forced(kStatics().getInstance({statics}));
    EXPECT_FALSE(sameObject(forced.ref(), first));
    kStatics().clearInstance({statics});
    EXPECT_EQ(kStatics().getInstance({statics}).ref, nullptr);
    EXPECT_EQ(errorsIn(*device.logger).size(), 2U);  // both getInstance calls on empty registries
    // These two were never Owned, so they are disposed by hand.
    api().DisposeStablePointer(first);
    api().DisposeStablePointer(statics);
    client::setLogger(previous);
}

// A C host as a browser writes one, for the engine built by hand from the table's parts.
struct Host {
    // Ids the host functions turn into history entries and tabs on each call.
    std::vector<std::string> historyIds;
    std::vector<std::string> tabIds;
    // Counts applier calls; nothing in the test reads it.
    int applied = 0;
};

// Used for the bookmark and password slots, which give the engine nothing.
void fillNothing(void*, void*) {}

// Ignores the limit and adds every listed id.
void fillHistory(void* userData, void* list, int32_t) {
    for (const auto& id : static_cast<Host*>(userData)->historyIds) {
        const Owned entry(
            kSync().data.entity.History.create(id.c_str(), "Title", "https://site.example/", 1000));
        kUtil().addToList({list}, {entry.ref()});
    }
}

void fillTabs(void* userData, void* list, int32_t) {
    for (const auto& id : static_cast<Host*>(userData)->tabIds) {
        const Owned tab(kSync().data.entity.Tab.create(id.c_str(), "Tab", "https://tab.example/", "device-A",
                                                       "Desktop", 0));
        kUtil().addToList({list}, {tab.ref()});
    }
}

// Answers 1 for every applier slot, meaning the actions were applied.
uint8_t applyActions(void* userData, void*) {
    ++static_cast<Host*>(userData)->applied;
    return 1;
}

// The server's own profile id and token, so the reference server accepts the engine's requests.
int64_t profileId(void*) {
    return LocalSyncServer::kProfileId;
}
const char* token(void*) {
    return LocalSyncServer::kToken;
}
const char* deviceId(void*) {
    return "device-A";
}
// Discards every event; this test does not check what is logged.
void logEvent(void*, void*, const char*) {}

// No holder: the host opens the store, makes the host-backed objects, the cipher bridge, the
// endpoint and the factory, registers the engine and syncs HISTORY and TABS, reading the results
// through the table. The table's factory talks to the server the library was built for; the
// reference server's address and certificate are made at run time, so the factory that syncs
// with it is made in C++ from the very same parts.
TEST(SyncManagerByHand, AHostWiresTheEngineFromTheTableAndSyncsHistoryAndTabs) {
    LocalSyncServer server;
    store::testing::TemporaryDirectory directory;
    Host host;
    host.historyIds = {"h1"};
    host.tabIds = {"t1"};
    const auto& impl = kSync().impl;
    const Owned database(kSync().data.db.Database.create());
    // open answers null when the store cannot be opened, so the test stops there instead of going
    // on with a null handle.
    const Owned syncDatabase(
        kSync().data.db.Database.open({database.ref()}, "profile_sync.db", directory.path().c_str()));
    ASSERT_NE(syncDatabase.ref(), nullptr);
    const Owned provider(
        impl.ClientDataProviderImpl.create(cFunction(&fillNothing), &host, cFunction(&fillHistory), &host,
                                           cFunction(&fillTabs), &host, cFunction(&fillNothing), &host));
    const Owned performer(impl.SyncActionsPerformerImpl.create(
        cFunction(&applyActions), &host, cFunction(&applyActions), &host, cFunction(&applyActions), &host));
    const Owned profile(impl.ProfileInfoProviderImpl.create(cFunction(&profileId), &host, cFunction(&token),
                                                            &host, cFunction(&deviceId), &host));
    const Owned settings(impl.ClientSettingsImpl.create());
    const Owned logger(impl.ClientLoggerImpl.create(cFunction(&logEvent), &host));
    // Not in the table yet: the cipher bridge's constructor and an endpoint other than the built-in one.
    ::kurno::testing::cipher::TestCipherContext cipher;
    // The cipher bridge is built in C++ with the test cipher functions, each one given the same
    // cipher context.
    const Owned encrypter(newHandle(std::make_shared<const platform::PlatformEncrypter>(
        &kurno_test_cipher_encrypt, &cipher, &kurno_test_cipher_decrypt, &cipher,
        &kurno_test_cipher_generate_public_key, &cipher, &kurno_test_cipher_read_string,
        &kurno_test_cipher_free_string)));
    const Owned endpoint(
        newHandle(std::make_shared<const data::api::EndpointUrlProviderImpl>(server.baseUrl())));

    const auto& factoryApi = kSync().synchronization.SyncManagerFactory;
    // Built through the table. It is used only for the offline import, since the table's factory
    // does not talk to this test's server.
    const Owned tableFactory(factoryApi.create({syncDatabase.ref()}, {endpoint.ref()}, {provider.ref()},
                                               {performer.ref()}, {profile.ref()}, {settings.ref()},
                                               {encrypter.ref()}, {logger.ref()}));
    ASSERT_NE(tableFactory.ref(), nullptr);
    EXPECT_TRUE(api().IsInstance(tableFactory.ref(), factoryApi._type()));

    // The null pointer only carries the type T. The lambda recovers the shared object behind a
    // handle, so the C++ factory uses the very same objects the table built.
    const auto shared = [](const Owned& handle, auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return std::const_pointer_cast<T>(std::dynamic_pointer_cast<const T>(objectOf(handle.ref())));
    };
    const Owned factory(newHandle(std::make_shared<const synchronization::SyncManagerFactory>(
        shared(syncDatabase, static_cast<store::SyncDatabase*>(nullptr)),
        shared(endpoint, static_cast<data::api::EndpointUrlProvider*>(nullptr)),
        shared(provider, static_cast<client::ClientDataProvider*>(nullptr)),
        shared(performer, static_cast<client::SyncActionsPerformer*>(nullptr)),
        shared(profile, static_cast<client::ProfileInfoProvider*>(nullptr)),
        shared(settings, static_cast<client::ClientSettings*>(nullptr)),
        shared(encrypter, static_cast<platform::PlatformEncrypter*>(nullptr)),
        shared(logger, static_cast<client::ClientLogger*>(nullptr)), server.client())));

    // On a thread of its own: the factory installs the host's logger on the thread it builds on.
    std::thread([&] {
        // The table's factory builds an engine that imports the host's data at once, offline.
        const Owned imported(factoryApi.createSyncManager(tableFactory.as<FactoryRef>()));
        ASSERT_NE(imported.ref(), nullptr);
        EXPECT_TRUE(server.journal().entries().empty());

        const Owned statics(kStatics()._instance());
        // A fresh thread's registry is empty, so init without force succeeds here.
        kStatics().init(statics.as<StaticsRef>(), factory.as<FactoryRef>(), false);
        const Owned manager(kStatics().getInstance(statics.as<StaticsRef>()));
        ASSERT_NE(manager.ref(), nullptr);
        const auto& encryption = kSync().encryption.EncryptionManager;
        // The engine handle is also an instance of EncryptionManager, so the encryption rows
        // accept it.
        EXPECT_TRUE(api().IsInstance(manager.ref(), encryption._type()));
        EXPECT_TRUE(encryption.isEncryptionSupported({manager.ref()}));

        // A change the host reports, through the receiver interface the engine implements.
        const Owned replace(kSync().data.synchronization.ActionType.REPLACE());
        const Owned entry(kSync().data.entity.History.create("h2", "Later", "https://later.example/", 2000));
        const Owned action(kSync().data.synchronization.SyncAction.HistorySyncAction.create(
            {replace.ref()}, "h2", {entry.ref()}));
        // h2 is reported before the sync, which is why the server ends with both h1 and h2.
        kSync().synchronization.SyncActionsReceiver.onHistoryAction({manager.ref()}, {action.ref()});

        const Owned scopes(kUtil().newList());
        const Owned historyScope(kSync().data.synchronization.SyncScope.HISTORY());
        const Owned tabsScope(kSync().data.synchronization.SyncScope.TABS());
        kUtil().addToList({scopes.ref()}, {historyScope.ref()});
        kUtil().addToList({scopes.ref()}, {tabsScope.ref()});
        const Owned result(kManager().sync(manager.as<ManagerRef>(), {scopes.ref()}));
        ASSERT_NE(result.ref(), nullptr);
        const auto& resultApi = kSync().data.synchronization.SyncResult;
        const auto& scopeResult = kSync().data.synchronization.SyncScopeResult;
        const Owned scopeResults(resultApi.get_scopeResults({result.ref()}));
        ASSERT_EQ(kUtil().listSize({scopeResults.ref()}), 2);
        std::vector<std::string> outcomes;
        for (int32_t index = 0; index < 2; ++index) {
            const Owned one(kUtil().listItemAt({scopeResults.ref()}, index));
            const Owned scope(scopeResult.get_scope({one.ref()}));
            outcomes.push_back(textOf(scope.ref()) +
                               (scopeResult.get_isSuccessful({one.ref()}) ? " ok" : " failed"));
        }
        // The scope results come back in the order the scopes were requested.
        EXPECT_EQ(outcomes, (std::vector<std::string>{"HISTORY ok", "TABS ok"}));
        kStatics().clearInstance(statics.as<StaticsRef>());
        EXPECT_EQ(kStatics().getInstance(statics.as<StaticsRef>()).ref, nullptr);
    }).join();

    std::vector<std::string> historyOnServer;
    for (const auto& item : server.state().items(LocalSyncServer::kProfileId, "history"))
        historyOnServer.push_back(item.uuid);
    // Sorted, because the order the server keeps items in is not assumed.
    std::sort(historyOnServer.begin(), historyOnServer.end());
    EXPECT_EQ(historyOnServer, (std::vector<std::string>{"h1", "h2"}));
    const auto tabs = server.state().items(LocalSyncServer::kProfileId, "tab");
    ASSERT_EQ(tabs.size(), 1U);
    EXPECT_EQ(tabs[0].uuid, "t1");
    // Closes the database object that the store was opened from.
    kSync().data.db.Database.close({database.ref()});
}

// The tabs data manager over the table's parts: its scope, its import of the host's tabs into the
// outbox, and clearing.
TEST(SyncManagerTabsDataManager, TheImportQueuesTheHostsTabsAndClearingEmptiesTheOutbox) {
    // The tabs manager is built from handles around the device's C++ objects. The import queues
    // both of the host's tabs in the local tab outbox, and clearData empties it again.
    LocalSyncServer server;
    EngineDevice device(server, "device-A");
    device.data->tabs = {data::entity::Tab("t1", "One", "https://one.example/", "device-A", "Desktop", 0),
                         data::entity::Tab("t2", "Two", "https://two.example/", "device-A", "Desktop", 1)};
    const auto& tabsApi = kSync().synchronization.impl.data.TabsDataManager;
    const Owned provider(newHandle(device.dataProvider));
    const Owned settings(newHandle(device.settings));
    const Owned database(newHandle(device.syncDatabase));
    const Owned manager(tabsApi.create({provider.ref()}, {settings.ref()}, {database.ref()}));
    ASSERT_NE(manager.ref(), nullptr);
    const Owned scope(tabsApi.get_scope({manager.ref()}));
    EXPECT_EQ(textOf(scope.ref()), "TABS");
    tabsApi.performInitialSetup({manager.ref()});
    EXPECT_EQ(device.syncDatabase->localTabQueries().getAll().executeAsList().size(), 2U);
    tabsApi.clearData({manager.ref()});
    EXPECT_TRUE(device.syncDatabase->localTabQueries().getAll().executeAsList().empty());
}

}  // namespace
}  // namespace com::kurno::sync::capi::engine_objects
