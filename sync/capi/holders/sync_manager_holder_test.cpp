/*
 * Drives SyncManagerHolder end to end through the C table against a LocalSyncServer, with TestHost
 * playing a desktop browser. callbacksOf turns the host's functions and user data into a
 * HolderCallbacks, and createHolder passes them to create. The first operation that needs the
 * engine wires it: it asks for the directory, imports the host's data, pushes the stored remote
 * devices, and only then talks to the server. Tests check the order of calls, failure values,
 * wrapper log lines, and what reached the server. Covered are NULL or spoiled host answers,
 * releases, nested calls, other threads and server faults. The fixture points every new holder at
 * its server and resets the global cipher counters, so each test starts from the same state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/holders/desktop_holder_bindings.h"
#include "sync/capi/table_test_support.h"
#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity/tab.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/folder_ids.h"
#include "sync/impl/holder_callbacks.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/platform/time.h"
#include "sync/store/repository/tabs/remote_tabs_repository.h"
#include "sync/store/store_test_support.h"
#include "sync/synchronization/sync_manager.h"
#include "testing/cipher/test_cipher.h"
#include "testing/server/fault_script.h"
#include "testing/server/local_sync_server.h"
#include "testing/server/server_protocol.h"
#include "testing/stdout_capture.h"

namespace com::kurno::sync::capi {
namespace {

using namespace test_support;
using ::kurno::testing::server::Fault;
using ::kurno::testing::server::FaultScript;
using ::kurno::testing::server::LocalSyncServer;
using ::kurno::testing::server::WireItem;

using Holder = libkurnosync_kref_com_kurno_sync_impl_SyncManagerHolder;

// Shortcut to the holder's entries in the api table.
const auto& kHolder() {
    return api().root.com.kurno.sync.impl.SyncManagerHolder;
}

// Start of the ERROR line the holder's wrapper writes when an operation throws. wrapperLines
// counts lines beginning "ERROR " followed by it.
constexpr const char* kWrapperLine = "Sync call failed with exception";

// A desktop browser as a C host: plain functions, everything they use behind
// the user data.
struct TestHost {
    std::string directory;
    // How many of the next directory calls answer NULL. Each NULL answer counts it down by one.
    int nullDirectoryAnswers = 0;
    // The first uuid becomes the root folder; every later one is a child of it at its index.
    std::vector<std::string> bookmarkFolders = {data::ROOT_FOLDER_UUID, data::DESKTOP_BOOKMARKS_BAR_UUID};
    std::vector<std::string> historyUuids;
    uint8_t historyApplierAnswer = 1;
    std::vector<const char*> idsToRead;  // NULL: an absent element
    // Defaults to the server's own credentials, so a sync succeeds unless a test changes them.
    const char* token = LocalSyncServer::kToken;
    const char* deviceId = LocalSyncServer::kDeviceId;
    // Countdowns, like nullDirectoryAnswers, for NULL token and device id answers.
    int nullTokenAnswers = 0;
    int nullDeviceIdAnswers = 0;
    ::kurno::testing::cipher::TestCipherContext cipher;

    // Every callback but the clock, the log and the cipher, in the order they
    // came.
    std::vector<std::string> calls;
    int callbacks = 0;                  // every callback
    std::vector<std::string> logLines;  // "LEVEL message"
    // The size of each list pushed through onRemoteDevicesUpdated, in push order.
    std::vector<int> pushedDeviceCounts;
    // What the host does at the end of a callback, as a browser may: call the library again.
    std::function<void()> onDevicesPushed;
    // Runs after the history has been added to the list, so whatever it does sees the import
    // already filled.
    std::function<void()> onHistoryRead;
    // Runs before the applier's answer is returned, so the operation is still inside the host
    // call.
    std::function<void()> onHistoryApplied;

    // Every callback except the clock, the log and the cipher goes through here, which keeps calls
    // to the names listed in its comment.
    void called(const char* name) {
        ++callbacks;
        calls.emplace_back(name);
    }
    int wrapperLines() const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [](const std::string& line) {
            return line.rfind(std::string("ERROR ") + kWrapperLine, 0) == 0;
        }));
    }
    // True when any log line starts with the prefix.
    bool logged(const std::string& prefix) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
};

// Every host function casts its user data back with this.
TestHost& hostOf(void* userData) {
    return *static_cast<TestHost*>(userData);
}

// Cipher results carry no user data: their reader and releaser count here.
std::atomic<int> cipherResultCalls{0};
// How many of the next cipher text reads answer NULL. It is global because the reader gets no user
// data.
std::atomic<int> nullCipherTexts{0};

void fillBookmarks(void* userData, void* list) {
    auto& host = hostOf(userData);
    host.called("getAllBookmarks");
    // Folder 0 has no parent; each later folder takes folder 0's uuid as parent and its index as
    // position.
    for (size_t i = 0; i < host.bookmarkFolders.size(); ++i) {
        const char* parent = i == 0 ? nullptr : host.bookmarkFolders[0].c_str();
        const Owned folder(kData().entity.Bookmark.create(host.bookmarkFolders[i].c_str(), "folder", "",
                                                          nullptr, 10, 10, true, parent,
                                                          static_cast<int32_t>(i)));
        kUtil().addToList({list}, {folder.ref()});
    }
}

// The limit is ignored; every uuid in historyUuids is added.
void fillHistory(void* userData, void* list, int32_t /*limit*/) {
    auto& host = hostOf(userData);
    host.called("getHistory");
    for (const auto& uuid : host.historyUuids) {
        const Owned entry(kData().entity.History.create(uuid.c_str(), "Title", "https://a.example/", 1000));
        kUtil().addToList({list}, {entry.ref()});
    }
    // The hook runs last, once the import list is complete.
    if (host.onHistoryRead) host.onHistoryRead();
}

// Tabs and passwords add nothing, so the first sync imports only history and bookmarks.
void fillTabs(void* userData, void* /*list*/, int32_t /*limit*/) {
    hostOf(userData).called("getTabs");
}

void fillPasswords(void* userData, void* /*list*/) {
    hostOf(userData).called("getAllPasswords");
}

uint8_t applyBookmarks(void* userData, void* /*actions*/) {
    hostOf(userData).called("applyBookmarkActions");
    return 1;
}

uint8_t applyHistory(void* userData, void* /*actions*/) {
    auto& host = hostOf(userData);
    host.called("applyHistoryActions");
    if (host.onHistoryApplied) host.onHistoryApplied();
    // The answer is read after the hook. A test can therefore change the answer, or release the
    // holder, within the same call.
    return host.historyApplierAnswer;
}

uint8_t applyPasswords(void* userData, void* /*actions*/) {
    hostOf(userData).called("applyPasswordActions");
    return 1;
}

int64_t profileId(void* userData) {
    hostOf(userData).called("getProfileId");
    return LocalSyncServer::kProfileId;
}

const char* profileToken(void* userData) {
    auto& host = hostOf(userData);
    host.called("getProfileToken");
    // Each NULL answer counts down, so only the first nullTokenAnswers calls fail.
    if (host.nullTokenAnswers > 0) {
        --host.nullTokenAnswers;
        return nullptr;
    }
    return host.token;
}

const char* deviceId(void* userData) {
    auto& host = hostOf(userData);
    host.called("getDeviceId");
    if (host.nullDeviceIdAnswers > 0) {
        --host.nullDeviceIdAnswers;
        return nullptr;
    }
    return host.deviceId;
}

// Stands in the host's id list for an element that is not a text (a record).
const char* const kNotAText = "<a record>";

// The host set itself is ignored; every entry of idsToRead is added, in order.
void readIds(void* userData, void* /*hostSet*/, void* list) {
    auto& host = hostOf(userData);
    host.called("readIds");
    for (const char* id : host.idsToRead) {
        // An entry equal to kNotAText by address becomes a History record. Any other entry becomes
        // a text made from it.
        const Owned element(id == kNotAText ? kData().entity.History.create("h7", "t", "u", 1).ref
                                            : kUtil().stringToObject(id).ref);
        kUtil().addToList({list}, {element.ref()});
    }
}

void devicesUpdated(void* userData, void* devices) {
    auto& host = hostOf(userData);
    host.called("onRemoteDevicesUpdated");
    host.pushedDeviceCounts.push_back(kUtil().listSize({devices}));
    // The hook runs after the size has been recorded, while the push is still in progress.
    if (host.onDevicesPushed) host.onDevicesPushed();
}

void logEvent(void* userData, void* level, const char* message) {
    auto& host = hostOf(userData);
    // Counted in callbacks but not in calls, so the order checks on calls ignore logging.
    ++host.callbacks;
    host.logLines.push_back(textOf(level) + " " + message);
}

int64_t currentTime(void* userData) {
    ++hostOf(userData).callbacks;
    // A fixed time in milliseconds.
    return 1'700'000'000'000;
}

const char* databaseDirectory(void* userData) {
    auto& host = hostOf(userData);
    host.called("getDatabaseDirectory");
    if (host.nullDirectoryAnswers > 0) {
        --host.nullDirectoryAnswers;
        return nullptr;
    }
    // The pointer stays valid as long as the host's directory string is not changed.
    return host.directory.c_str();
}

void* encrypt(void* userData, const char* text, const char* privateKey, const char* publicKey) {
    auto& host = hostOf(userData);
    ++host.callbacks;
    // Each cipher function counts a callback and forwards to the host's test cipher context. That
    // context holds the results until the library reads and frees them.
    return kurno_test_cipher_encrypt(&host.cipher, text, privateKey, publicKey);
}

void* decrypt(void* userData, const char* text, const char* privateKey, const char* publicKey) {
    auto& host = hostOf(userData);
    ++host.callbacks;
    return kurno_test_cipher_decrypt(&host.cipher, text, privateKey, publicKey);
}

void* publicKeyOf(void* userData, const char* privateKey) {
    auto& host = hostOf(userData);
    ++host.callbacks;
    return kurno_test_cipher_generate_public_key(&host.cipher, privateKey);
}

const char* readCipherText(void* result) {
    ++cipherResultCalls;
    // Answers NULL while the countdown lasts. The call is counted either way.
    if (nullCipherTexts > 0) {
        --nullCipherTexts;
        return nullptr;
    }
    return kurno_test_cipher_read_string(result);
}

void freeCipherResult(void* result) {
    ++cipherResultCalls;
    // Counted like the reader, so a test can see the library never touched a cipher result.
    kurno_test_cipher_free_string(result);
}

// The 42 pointers of a host whose every function works.
impl::HolderCallbacks callbacksOf(TestHost& host) {
    // Every function gets the same user data, the host itself.
    void* ud = &host;
    // The order must follow HolderCallbacks field by field. The last pair is the cipher result
    // reader and releaser, which take no user data.
    return {cFunction(&fillBookmarks),     ud,
            cFunction(&fillHistory),       ud,
            cFunction(&fillTabs),          ud,
            cFunction(&applyBookmarks),    ud,
            cFunction(&applyHistory),      ud,
            cFunction(&profileId),         ud,
            cFunction(&profileToken),      ud,
            cFunction(&deviceId),          ud,
            cFunction(&readIds),           ud,
            cFunction(&readIds),           ud,
            cFunction(&readIds),           ud,
            cFunction(&devicesUpdated),    ud,
            cFunction(&logEvent),          ud,
            cFunction(&fillPasswords),     ud,
            cFunction(&applyPasswords),    ud,
            cFunction(&currentTime),       ud,
            cFunction(&databaseDirectory), ud,
            cFunction(&encrypt),           ud,
            cFunction(&decrypt),           ud,
            cFunction(&publicKeyOf),       ud,
            cFunction(&readCipherText),    cFunction(&freeCipherResult)};
}

Owned createHolder(const impl::HolderCallbacks& callbacks) {
    // pointersOf spreads the callbacks into a tuple, and std::apply passes its elements as
    // create's arguments in that order.
    return Owned(std::apply(kHolder().create, impl::pointersOf(callbacks)));
}

Holder self(const Owned& holder) {
    return holder.as<Holder>();
}

// A list of texts built as a host builds one.
Owned textList(const std::vector<const char*>& texts) {
    // A bare list handle; Owned takes it over only on return.
    const auto list = kUtil().newList();
    for (const char* text : texts) {
        const Owned element(kUtil().stringToObject(text));
        kUtil().addToList(list, {element.ref()});
    }
    return Owned(list);
}

std::string textOfOwned(void* ref) {
    // Owned takes the handle so it is released after reading. A NULL answer reads as "<NULL>".
    const Owned owned(ref);
    return ref == nullptr ? std::string("<NULL>") : textOf(ref);
}

// What a C host sees of each operation's answer: texts of results, sizes of
// lists, "none" for operations without one. Used to compare answers with
// failure values.
using Operation = std::function<std::string(Holder)>;
// A holder operation, its answer as text, and the text it must give when the operation fails.
struct NamedOperation {
    const char* name;
    Operation run;
    const char* failureValue;
};

// Every operation that needs a wired engine, each with the answer it gives on failure. Tests run
// all of them under one failure condition.
std::vector<NamedOperation> wiringOperations() {
    const auto& h = kHolder();
    return {
        {"clearAllData",
         [&h](Holder s) {
             h.clearAllData(s);
             return std::string("none");
         },
         "none"},
        {"disableEncryption", [&h](Holder s) { return textOfOwned(h.disableEncryption(s).ref); }, "ERROR"},
        {"enableEncryption",
         [&h](Holder s) {
             const Owned words(textList({"a", "b"}));
             return textOfOwned(h.enableEncryption(s, {words.ref()}).ref);
         },
         "ERROR"},
        {"generateWordsForKeyPhrase",
         [&h](Holder s) {
             const Owned words(h.generateWordsForKeyPhrase(s));
             return std::to_string(kUtil().listSize({words.ref()}));
         },
         "0"},
        {"getEncryptionStatus", [&h](Holder s) { return textOfOwned(h.getEncryptionStatus(s).ref); },
         "INVALID"},
        {"isEncryptionSupported",
         [&h](Holder s) { return std::string(h.isEncryptionSupported(s) ? "true" : "false"); }, "false"},
        {"onBookmarksDeleted",
         [&h](Holder s) {
             // A NULL set: the operation must fail the way the others do, with its "none".
             h.onBookmarksDeleted(s, nullptr);
             return std::string("none");
         },
         "none"},
        {"onHistoryAction",
         [&h](Holder s) {
             const Owned remove(kData().synchronization.ActionType.DELETE());
             // A deletion of "h9" carries no item.
             const Owned action(kData().synchronization.SyncAction.HistorySyncAction.create({remove.ref()},
                                                                                            "h9", {nullptr}));
             h.onHistoryAction(s, {action.ref()});
             return std::string("none");
         },
         "none"},
        {"onPasswordDeleted",
         [&h](Holder s) {
             h.onPasswordDeleted(s, "p9");
             return std::string("none");
         },
         "none"},
        {"onTabAction",
         [&h](Holder s) {
             const Owned remove(kData().synchronization.ActionType.DELETE());
             const Owned action(
                 kData().synchronization.SyncAction.TabSyncAction.create({remove.ref()}, "t9", {nullptr}));
             h.onTabAction(s, {action.ref()});
             return std::string("none");
         },
         "none"},
        {"resetEncryption", [&h](Holder s) { return textOfOwned(h.resetEncryption(s).ref); }, "ERROR"},
        {"resetPasswordsData",
         [&h](Holder s) {
             h.resetPasswordsData(s);
             return std::string("none");
         },
         "none"},
        {"syncBookmarks", [&h](Holder s) { return std::string(h.syncBookmarks(s) ? "true" : "false"); },
         "false"},
        {"syncHistory", [&h](Holder s) { return std::string(h.syncHistory(s) ? "true" : "false"); }, "false"},
        {"syncPasswords", [&h](Holder s) { return textOfOwned(h.syncPasswords(s).ref); }, "<NULL>"},
        {"syncTabs", [&h](Holder s) { return std::string(h.syncTabs(s) ? "true" : "false"); }, "false"},
        {"verifyKeyPhrase",
         [&h](Holder s) {
             const Owned words(textList({"a", "b"}));
             return textOfOwned(h.verifyKeyPhrase(s, {words.ref()}).ref);
         },
         "ERROR"},
    };
}

// The uuids the server holds for the test profile and the given entity type, in the server's
// order.
std::vector<std::string> uuidsOnServer(LocalSyncServer& server, const std::string& entity) {
    std::vector<std::string> uuids;
    for (const auto& item : server.state().items(LocalSyncServer::kProfileId, entity))
        uuids.push_back(item.uuid);
    return uuids;
}

class SyncManagerHolderTest : public ::testing::Test {
protected:
    // Every holder created while this fixture lives talks to this test's server.
    SyncManagerHolderTest() {
        setServerOfNewHolders(
            {std::make_shared<data::api::EndpointUrlProviderImpl>(server.baseUrl()), server.client()});
        host.directory = directory.path();
        // The cipher counters are globals, so each test resets them.
        cipherResultCalls = 0;
        nullCipherTexts = 0;
    }
    // New holders made after the test use no server.
    ~SyncManagerHolderTest() override { setServerOfNewHolders({}); }

    // A holder over the host, released (as a host does) before its handle goes.
    struct Driven {
        Owned holder;
        // releaseSyncManager runs before Owned drops the handle, as a host would do it.
        ~Driven() { kHolder().releaseSyncManager(self(holder)); }
    };
    // A second release, in tests that already released, is accepted here.
    Driven drive(const impl::HolderCallbacks& callbacks) { return Driven{createHolder(callbacks)}; }
    Driven drive() { return drive(callbacksOf(host)); }

    // Declared before directory and host, so the constructor body can use all three.
    LocalSyncServer server;
    store::testing::TemporaryDirectory directory;
    TestHost host;
};

TEST_F(SyncManagerHolderTest, TheHoldersHandleIsAnInstanceOfItsTypeRecordOnly) {
    const Owned holder(createHolder(callbacksOf(host)));
    // The type handle is stable between calls.
    EXPECT_EQ(kHolder()._type(), kHolder()._type());
    EXPECT_TRUE(api().IsInstance(holder.ref(), kHolder()._type()));
    EXPECT_FALSE(
        api().IsInstance(holder.ref(), api().root.com.kurno.sync.impl.ClientDataProviderImpl._type()));
}

TEST_F(SyncManagerHolderTest, ConstructionAndTheRemoteDeviceQueryCallNothing) {
    {
        const Owned holder(createHolder(callbacksOf(host)));
        // A holder that was never wired answers an empty device list without wiring.
        const Owned devices(kHolder().getRemoteDevices(self(holder)));
        EXPECT_EQ(kUtil().listSize({devices.ref()}), 0);
    }
    // Neither creation, the query, nor the handle's release called any host function.
    EXPECT_EQ(host.callbacks, 0);
    EXPECT_EQ(cipherResultCalls, 0);
    EXPECT_TRUE(server.journal().entries().empty());
}

// The directory first, the host's data for the first import next, then the
// stored remote devices, and only then the server.
TEST_F(SyncManagerHolderTest, TheFirstSyncWiresInOrderBeforeTheServerHearsAnything) {
    host.historyUuids = {"h0"};
    // A value no real count reaches, so a push that never happened would be visible.
    size_t requestsBeforePush = 99;
    // Records how many requests the server had seen at the moment of the first push.
    host.onDevicesPushed = [&] { requestsBeforePush = server.journal().entries().size(); };
    const auto driven = drive();
    ASSERT_TRUE(kHolder().syncHistory(self(driven.holder)));

    const auto& calls = host.calls;
    ASSERT_FALSE(calls.empty());
    // The directory comes before anything else.
    EXPECT_EQ(calls.front(), "getDatabaseDirectory");
    const auto pushed = std::find(calls.begin(), calls.end(), "onRemoteDevicesUpdated");
    ASSERT_NE(pushed, calls.end());
    const std::vector<std::string> dataCalls = {"getAllBookmarks", "getHistory", "getTabs",
                                                "getAllPasswords"};
    // Everything between the directory and the push must be one of the data calls.
    for (auto call = calls.begin() + 1; call != pushed; ++call) {
        EXPECT_NE(std::find(dataCalls.begin(), dataCalls.end(), *call), dataCalls.end()) << *call;
    }
    EXPECT_NE(std::find(calls.begin(), pushed, "getHistory"), pushed);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getDatabaseDirectory"), 1);
    // Exactly one push happened before the first sync ended, and it was empty, since nothing was
    // stored yet.
    EXPECT_EQ(host.pushedDeviceCounts, std::vector<int>{0});
    // The server had heard nothing when the devices were pushed.
    EXPECT_EQ(requestsBeforePush, 0U);
    EXPECT_FALSE(server.journal().entries().empty());
    EXPECT_EQ(uuidsOnServer(server, data::EntityTypeName::HISTORY), std::vector<std::string>{"h0"});
    EXPECT_EQ(host.wrapperLines(), 0);
}

TEST_F(SyncManagerHolderTest, ARefusedHistoryItemIsPostedOnlyOnceTheHostAppliesTheRun) {
    host.historyUuids = {"h1"};
    // The applier refuses the run.
    host.historyApplierAnswer = 0;
    const auto driven = drive();
    // A refusal is reported with the engine's own ERROR line, not the wrapper's, and posts
    // nothing.
    EXPECT_FALSE(kHolder().syncHistory(self(driven.holder)));
    EXPECT_TRUE(host.logged("ERROR Changes are not applied for "));
    EXPECT_EQ(host.wrapperLines(), 0);
    EXPECT_TRUE(uuidsOnServer(server, data::EntityTypeName::HISTORY).empty());

    // The next run is applied, and only then does the server get h1.
    host.historyApplierAnswer = 1;
    EXPECT_TRUE(kHolder().syncHistory(self(driven.holder)));
    EXPECT_EQ(uuidsOnServer(server, data::EntityTypeName::HISTORY), std::vector<std::string>{"h1"});
}

TEST_F(SyncManagerHolderTest, SetNoticesWireOnTheirFirstIdAndRecordEachIdOnce) {
    struct Case {
        const char* what;
        void (*notice)(Holder, void*);
        std::vector<const char*> ids;
        bool wires;
    };
    // Empty history and tab sets do not wire. An empty bookmark set wires even so. A tab set with
    // a repeat and a NULL wires.
    const Case cases[] = {
        {"an empty history set", kHolder().onHistorySetRemoved, {}, false},
        {"an empty tab set", kHolder().onTabsSetRemoved, {}, false},
        {"an empty bookmark set", kHolder().onBookmarksDeleted, {}, true},
        {"a tab set", kHolder().onTabsSetRemoved, {"t1", nullptr, "t1"}, true},
    };
    for (const auto& c : cases) {
        TestHost caseHost;
        caseHost.directory = host.directory;
        caseHost.idsToRead = c.ids;
        const auto driven = drive(callbacksOf(caseHost));
        // Its address serves as the host's set; readIds ignores it.
        int set = 0;
        c.notice(self(driven.holder), &set);
        // The ids are read before any wiring.
        EXPECT_EQ(caseHost.calls.front(), "readIds") << c.what;
        EXPECT_EQ(std::count(caseHost.calls.begin(), caseHost.calls.end(), "getDatabaseDirectory"),
                  c.wires ? 1 : 0)
            << c.what;
        if (!c.wires) {
            // An unwired notice costs exactly one callback, the read of the ids.
            EXPECT_EQ(caseHost.callbacks, 1) << c.what;
        }
        EXPECT_EQ(caseHost.wrapperLines(), 0) << c.what;
    }
}

// Repeated and absent ids: each id once, as a deletion without payload; nothing
// named "null".
TEST_F(SyncManagerHolderTest, RemovedHistoryIdsArePushedOnceEachAsDeletions) {
    // h1 appears twice and one element is absent. The server must get two deletions, h1 and h2.
    host.idsToRead = {"h1", "h2", nullptr, "h1"};
    const auto driven = drive();
    int set = 0;
    kHolder().onHistorySetRemoved(self(driven.holder), &set);
    ASSERT_TRUE(kHolder().syncHistory(self(driven.holder)));
    const auto pushed = server.state().items(LocalSyncServer::kProfileId, data::EntityTypeName::HISTORY);
    ASSERT_EQ(pushed.size(), 2U);
    std::vector<std::string> uuids;
    for (const auto& item : pushed) {
        uuids.push_back(item.uuid);
        EXPECT_TRUE(item.isDeleted) << item.uuid;
        // Deletions carry no payload.
        EXPECT_EQ(item.payload, "") << item.uuid;
    }
    // The order on the server is not checked, only the set of uuids.
    std::sort(uuids.begin(), uuids.end());
    EXPECT_EQ(uuids, (std::vector<std::string>{"h1", "h2"}));
}

// A NULL directory fails the wiring: every wiring operation answers its failure
// value with one wrapper line, and the next operation wires normally.
TEST_F(SyncManagerHolderTest, ADirectoryAnsweredAsNullFailsThatOperationOnly) {
    for (const auto& operation : wiringOperations()) {
        TestHost caseHost;
        caseHost.directory = host.directory;
        // A fresh host per operation, whose first directory answer alone is NULL.
        caseHost.nullDirectoryAnswers = 1;
        const auto driven = drive(callbacksOf(caseHost));
        // The operation fails with its failure value and one wrapper line.
        EXPECT_EQ(operation.run(self(driven.holder)), operation.failureValue) << operation.name;
        EXPECT_EQ(caseHost.wrapperLines(), 1) << operation.name;
        // The next operation asks for the directory again, gets it, wires, and adds no wrapper
        // line.
        EXPECT_TRUE(kHolder().syncHistory(self(driven.holder))) << operation.name;
        EXPECT_EQ(caseHost.wrapperLines(), 1) << operation.name;
        EXPECT_EQ(std::count(caseHost.calls.begin(), caseHost.calls.end(), "getDatabaseDirectory"), 2)
            << operation.name;
    }
}

// The per-id operation and the notice each report the failure, and the later
// ids are not read into the engine.
TEST_F(SyncManagerHolderTest, AFailedIdOfASetNoticeIsReportedByBothWrappers) {
    host.nullDirectoryAnswers = 1;
    // With the first directory answer NULL, the first id's operation fails.
    host.idsToRead = {"h1", "h2"};
    const auto driven = drive();
    int set = 0;
    kHolder().onHistorySetRemoved(self(driven.holder), &set);
    // One line from the per-id operation and one from the notice.
    EXPECT_EQ(host.wrapperLines(), 2);
    // A single directory call shows the second id was never read into the engine.
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "getDatabaseDirectory"), 1);
}

TEST_F(SyncManagerHolderTest, WithoutCipherUserDataTheCipherIsUnsupported) {
    auto callbacks = callbacksOf(host);
    // Only the encrypt user data is missing; every function pointer is present.
    callbacks.encryptCImplUd = nullptr;
    const auto driven = drive(callbacks);
    EXPECT_FALSE(kHolder().isEncryptionSupported(self(driven.holder)));

    TestHost working;
    working.directory = host.directory;
    // Released first, so the next holder can wire on this thread. driven's destructor releases
    // once more at the end.
    kHolder().releaseSyncManager(self(driven.holder));
    const auto good = drive(callbacksOf(working));
    EXPECT_TRUE(kHolder().isEncryptionSupported(self(good.holder)));
}

TEST_F(SyncManagerHolderTest, AfterClearingAllDataSyncsWaitForANewWiring) {
    const auto driven = drive();
    ASSERT_TRUE(kHolder().syncHistory(self(driven.holder)));
    // Clearing is not itself a failure: no wrapper line.
    kHolder().clearAllData(self(driven.holder));
    EXPECT_EQ(host.wrapperLines(), 0);
    EXPECT_FALSE(kHolder().syncHistory(self(driven.holder)));
    EXPECT_EQ(host.wrapperLines(), 1);
    EXPECT_TRUE(host.logged(std::string("ERROR ") + kWrapperLine));
    const auto wrapper = std::find_if(
        host.logLines.begin(), host.logLines.end(),
        [](const std::string& line) { return line.rfind(std::string("ERROR ") + kWrapperLine, 0) == 0; });
    // The wrapper line carries the engine's message.
    EXPECT_NE(wrapper->find("Initial setup is not completed yet!"), std::string::npos);

    // A release is what lets the next sync wire again.
    kHolder().releaseSyncManager(self(driven.holder));
    EXPECT_TRUE(kHolder().syncHistory(self(driven.holder)));
}

int remoteDeviceCount(const Owned& holder) {
    const Owned devices(kHolder().getRemoteDevices(self(holder)));
    return kUtil().listSize({devices.ref()});
}

// The remote devices a wired holder answers are the ones it last pushed; a release forgets
// them, and the next operation wires in the directory the host answers then.
TEST_F(SyncManagerHolderTest, ReleasedTwiceTheHolderRewiresInTheDirectoryAnsweredThen) {
    // A tab of another device on the server. After the first sync the holder must know one remote
    // device.
    const data::entity::Tab remoteTab("rt1", "Remote", "https://remote.example/", "device-B", "Laptop B", 0);
    server.state().appendItems(
        LocalSyncServer::kProfileId,
        {WireItem{"rt1", data::EntityTypeName::TAB, data::adapter::toJsonString(remoteTab)}});
    const auto driven = drive();
    ASSERT_TRUE(kHolder().syncTabs(self(driven.holder)));
    // First the stored devices, none, then the one the tab sync found.
    EXPECT_EQ(host.pushedDeviceCounts, (std::vector<int>{0, 1}));
    EXPECT_EQ(remoteDeviceCount(driven.holder), 1);
    kHolder().releaseSyncManager(self(driven.holder));
    // A second release in a row is accepted.
    kHolder().releaseSyncManager(self(driven.holder));
    // The release forgot the devices.
    EXPECT_EQ(remoteDeviceCount(driven.holder), 0);
    // The thread's logger stays the host's.
    client::logInfo("a line after the release");
    // Logging on this thread still reaches the host after the release.
    EXPECT_TRUE(host.logged("INFO a line after the release"));

    const store::testing::TemporaryDirectory other;
    // The directory is asked again at the next wiring, and it is this new one.
    host.directory = other.path();
    EXPECT_TRUE(kHolder().syncTabs(self(driven.holder)));
    // The database file is created in the directory answered at the rewiring.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(other.path()) / "profile_sync.db"));
    // The rewiring pushed again: the stored devices, none, then the one found.
    EXPECT_EQ(host.pushedDeviceCounts, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(remoteDeviceCount(driven.holder), 1);
    EXPECT_EQ(host.wrapperLines(), 0);
}

TEST_F(SyncManagerHolderTest, ANullOrWrongReceiverGetsTheHoldersFailureValues) {
    const Owned notAHolder(kUtil().stringToObject("holder"));
    // A NULL receiver and a text handle given as the receiver.
    for (const Holder receiver : {Holder{nullptr}, Holder{notAHolder.ref()}}) {
        for (const auto& operation : wiringOperations()) {
            EXPECT_EQ(operation.run(receiver), operation.failureValue) << operation.name;
        }
        const Owned devices(kHolder().getRemoteDevices(receiver));
        // The devices query answers a NULL handle for a bad receiver.
        EXPECT_EQ(devices.ref(), nullptr);
    }
    // No bad receiver reached any host function.
    EXPECT_EQ(host.callbacks, 0);
}

// A host answer the library cannot use fails the one operation that met it; the
// same holder's next operation, with good answers again, works.
TEST_F(SyncManagerHolderTest, AnUnusableHostAnswerFailsOnlyTheOperationThatMetIt) {
    struct Case {
        const char* what;
        std::function<void(TestHost&)> spoil;
        bool (*operation)(Holder);
    };
    // Each case spoils exactly one answer of the next operation.
    const Case cases[] = {
        {"a NULL token", [](TestHost& h) { h.nullTokenAnswers = 1; }, kHolder().syncHistory},
        {"a NULL device id", [](TestHost& h) { h.nullDeviceIdAnswers = 1; }, kHolder().syncHistory},
        {"a NULL cipher text", [](TestHost&) { nullCipherTexts = 1; }, kHolder().isEncryptionSupported},
    };
    for (const auto& c : cases) {
        TestHost caseHost;
        caseHost.directory = host.directory;
        const auto driven = drive(callbacksOf(caseHost));
        // The first call wires and works, so the spoiled answer meets a wired holder.
        ASSERT_TRUE(c.operation(self(driven.holder))) << c.what;
        c.spoil(caseHost);
        // The spoiled answer fails this call only.
        EXPECT_FALSE(c.operation(self(driven.holder))) << c.what;
        // The countdown is spent, so the answer is good again.
        EXPECT_TRUE(c.operation(self(driven.holder))) << c.what;
        // Every result the host's cipher gave, the one without text too, went back
        // to it.
        EXPECT_EQ(::kurno::testing::cipher::liveResults(), 0) << c.what;
    }
}

// Missing cipher pointers are not checked when the holder is made; an operation needing them
// answers its failure value, operations without the cipher go on working.
TEST_F(SyncManagerHolderTest, AMissingCipherPointerFailsTheOperationsThatNeedIt) {
    struct Case {
        const char* what;
        // A pointer to one field of HolderCallbacks, set to NULL for its case.
        void* impl::HolderCallbacks::*pointer;
        bool neededToEnable;
    };
    const Case cases[] = {
        {"encrypt", &impl::HolderCallbacks::encryptCImpl, false},
        {"decrypt user data", &impl::HolderCallbacks::decryptCImplUd, false},
        {"public key", &impl::HolderCallbacks::generatePublicKeyCImpl, true},
        {"reader", &impl::HolderCallbacks::readStringCImpl, true},
        {"releaser", &impl::HolderCallbacks::freeStringCImpl, true},
    };
    for (const auto& c : cases) {
        TestHost caseHost;
        // Each case gets its own directory, so no case finds a database another case left behind.
        const store::testing::TemporaryDirectory caseDirectory;
        caseHost.directory = caseDirectory.path();
        auto callbacks = callbacksOf(caseHost);
        callbacks.*c.pointer = nullptr;
        const auto driven = drive(callbacks);
        // Creation calls nothing, and checks nothing either.
        EXPECT_EQ(caseHost.callbacks, 0) << c.what;
        EXPECT_FALSE(kHolder().isEncryptionSupported(self(driven.holder))) << c.what;
        if (c.neededToEnable) {
            // Enabling needs the missing pointer and answers ERROR.
            const Owned words(kHolder().generateWordsForKeyPhrase(self(driven.holder)));
            const Owned enabled(kHolder().enableEncryption(self(driven.holder), {words.ref()}));
            EXPECT_EQ(textOf(enabled.ref()), "ERROR") << c.what;
        }
        // Syncing without encryption is unaffected.
        EXPECT_TRUE(kHolder().syncHistory(self(driven.holder))) << c.what;
        // The host is not called without the means to read and give back its result.
        EXPECT_EQ(::kurno::testing::cipher::liveResults(), 0) << c.what;
    }
}

// A function the wiring needs is missing: every wiring fails naming it (never "already
// initialized", whatever step failed), and the thread stays free for another holder.
TEST_F(SyncManagerHolderTest, AMissingWiringFunctionFailsEachWiringAndLeavesTheThreadFree) {
    struct Case {
        const char* what;
        void* impl::HolderCallbacks::*pointer;
    };
    // The clock, the log, the directory and the devices push: any one missing fails the wiring.
    const Case cases[] = {
        {"getCurrentUtcTimeMillisCImpl", &impl::HolderCallbacks::getCurrentUtcTimeMillisCImpl},
        {"onLogEventCImpl", &impl::HolderCallbacks::onLogEventCImpl},
        {"getDatabaseDirectoryCImpl", &impl::HolderCallbacks::getDatabaseDirectoryCImpl},
        {"onRemoteDevicesUpdatedCImpl", &impl::HolderCallbacks::onRemoteDevicesUpdatedCImpl},
    };
    for (const auto& c : cases) {
        TestHost caseHost;
        caseHost.directory = host.directory;
        auto callbacks = callbacksOf(caseHost);
        callbacks.*c.pointer = nullptr;
        {
            const auto driven = drive(callbacks);
            // Two attempts, so the retry must also name the missing function and not meet a
            // half-done earlier wiring.
            for (int attempt = 0; attempt < 2; ++attempt) {
                ::kurno::testing::StdoutCapture out;
                EXPECT_FALSE(kHolder().syncHistory(self(driven.holder))) << c.what;
                // Without the host's log function the message is printed to stdout, so both the
                // output and the host's last log line are searched.
                const std::string lines =
                    out.text() + (caseHost.logLines.empty() ? "" : caseHost.logLines.back());
                EXPECT_NE(lines.find(std::string("the host function ") + c.what + " is NULL"),
                          std::string::npos)
                    << c.what;
                EXPECT_EQ(lines.find("already initialized"), std::string::npos) << c.what;
            }
        }
        // After the failed holder is released, another holder on the same thread wires normally.
        TestHost next;
        next.directory = host.directory;
        const auto good = drive(callbacksOf(next));
        EXPECT_TRUE(kHolder().syncHistory(self(good.holder))) << c.what;
    }
}

// What a host added to a list must be of the class the operation expects: a
// wrong element fails the operation before anything is recorded or sent.
TEST_F(SyncManagerHolderTest, AListElementOfTheWrongClassFailsTheOperationAndRecordsNothing) {
    const auto driven = drive();
    // Wired first, so the failures below come from the elements alone.
    ASSERT_TRUE(kHolder().syncHistory(self(driven.holder)));
    int set = 0;
    // A good id followed by a record: the whole notice fails, and h1 is not recorded either.
    host.idsToRead = {"h1", kNotAText};
    kHolder().onHistorySetRemoved(self(driven.holder), &set);
    // One wrapper line for the history notice. The bookmark notice below adds the second.
    EXPECT_EQ(host.wrapperLines(), 1);
    host.idsToRead = {"b1", kNotAText};
    kHolder().onBookmarksDeleted(self(driven.holder), &set);
    EXPECT_EQ(host.wrapperLines(), 2);
    ASSERT_TRUE(kHolder().syncHistory(self(driven.holder)));
    ASSERT_TRUE(kHolder().syncBookmarks(self(driven.holder)));
    // No item became a deletion, so nothing from the failed notices was sent.
    for (const auto& item : server.state().items(LocalSyncServer::kProfileId, data::EntityTypeName::HISTORY))
        EXPECT_FALSE(item.isDeleted) << item.uuid;
    for (const auto& item : server.state().items(LocalSyncServer::kProfileId, data::EntityTypeName::BOOKMARK))
        EXPECT_FALSE(item.isDeleted) << item.uuid;

    const Owned record(kData().entity.History.create("h1", "t", "u", 1));
    const Owned words(textList({"a", "b"}));
    // The word list ends with a record instead of a text.
    kUtil().addToList({words.ref()}, {record.ref()});
    // Counts requests before the two phrase operations, to check neither reached the server.
    const auto requests = server.journal().entries().size();
    const Owned enabled(kHolder().enableEncryption(self(driven.holder), {words.ref()}));
    EXPECT_EQ(textOf(enabled.ref()), "ERROR");
    const Owned verified(kHolder().verifyKeyPhrase(self(driven.holder), {words.ref()}));
    EXPECT_EQ(textOf(verified.ref()), "ERROR");
    EXPECT_EQ(server.journal().entries().size(), requests);
}

// The files of the sync database this process has open in a directory.
int openFilesUnder(const std::string& directory) {
    int count = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(fd.path(), error);
        // A link that cannot be read is skipped.
        if (!error && target.string().rfind(directory, 0) == 0) ++count;
    }
    return count;
}

// A second holder on a wired thread fails after opening its database, and again
// on retry; the retry closes what the failed attempt opened, so once both are
// released nothing stays open.
TEST_F(SyncManagerHolderTest, ARetriedFailedWiringLeaksNothing) {
    TestHost second;
    const store::testing::TemporaryDirectory secondDirectory;
    second.directory = secondDirectory.path();
    {
        // The first holder wires this thread; the second, in its own directory, must fail.
        const auto first = drive();
        const auto other = drive(callbacksOf(second));
        ASSERT_TRUE(kHolder().syncHistory(self(first.holder)));
        EXPECT_FALSE(kHolder().syncHistory(self(other.holder)));
        const int openAfterFailure = openFilesUnder(second.directory);
        // The failed attempt had opened files in its directory.
        EXPECT_GT(openAfterFailure, 0);
        EXPECT_FALSE(kHolder().syncHistory(self(other.holder)));
        // The retry opens no more than the first attempt left open.
        EXPECT_EQ(openFilesUnder(second.directory), openAfterFailure);
        EXPECT_EQ(second.wrapperLines(), 2);
        // The wrapper's line holds a newline right after its text.
        EXPECT_TRUE(second.logged("ERROR " + std::string(kWrapperLine) + "\n"));
        EXPECT_NE(second.logLines.back().find("SyncManager is already initialized."), std::string::npos);
        kHolder().releaseSyncManager(self(first.holder));
        // Once the first holder is released, the second wires on the same thread.
        EXPECT_TRUE(kHolder().syncHistory(self(other.holder)));
    }
    // Both holders were released by the Driven destructors, and nothing in either directory stays
    // open.
    EXPECT_EQ(openFilesUnder(host.directory), 0);
    EXPECT_EQ(openFilesUnder(second.directory), 0);
}

// The host frees its user data with the holder; the logger stays installed on
// the thread and the clock too (the handle went without a release), but neither
// calls the host again.
TEST_F(SyncManagerHolderTest, OnceTheHolderIsGoneItsLoggerAndClockNeverCallTheHost) {
    auto freed = std::make_unique<TestHost>();
    freed->directory = host.directory;
    {
        // The handle goes at the end of the block without releaseSyncManager.
        const Owned holder(createHolder(callbacksOf(*freed)));
        ASSERT_TRUE(kHolder().syncHistory(self(holder)));
    }
    // The host's user data is freed, as the host would free it along with the holder.
    freed.reset();
    ::kurno::testing::StdoutCapture out;
    // The line reaches stdout, not the freed host.
    client::logError("a line after the holder");
    const int64_t now = platform::Time::instance()->getCurrentUtcTimeMillis();
    const std::string printed = out.text();
    EXPECT_NE(printed.find("a line after the holder"), std::string::npos);
    EXPECT_NE(printed.find("Low precision time source is used!"), std::string::npos);
    // The clock still answers, at whole seconds, without the freed host.
    EXPECT_EQ(now % 1000, 0);

    // A release by any holder clears what the gone one registered on the thread.
    TestHost other;
    // A new holder's release is what clears the gone holder's registrations. It calls none of the
    // new host's functions.
    const Owned cleaner(createHolder(callbacksOf(other)));
    kHolder().releaseSyncManager(self(cleaner));
    EXPECT_EQ(other.callbacks, 0);
}

// A holder gone without a release leaves its remote devices listener on the thread, where the
// next engine's tabs run there announces to it: the gone holder's host is not called.
TEST_F(SyncManagerHolderTest, OnceTheHolderIsGoneItsRemoteDevicesListenerNeverCallsTheHost) {
    TestHost gone;
    gone.directory = host.directory;
    {
        const Owned holder(createHolder(callbacksOf(gone)));
        ASSERT_TRUE(kHolder().syncTabs(self(holder)));
    }
    const std::vector<int> pushedWhileThere = gone.pushedDeviceCounts;
    ASSERT_FALSE(pushedWhileThere.empty());
    // The gone holder's listener is still the one registered on the tracker.
    const auto listener =
        data::repository::tabs::RemoteTabsRepository::RemoteTabsTracker::instance().listener;
    ASSERT_NE(listener, nullptr);
    // Announcing to it must not reach the gone host: its push count stays as it was.
    listener->onRemoteTabsUpdated({});
    EXPECT_EQ(gone.pushedDeviceCounts, pushedWhileThere);

    TestHost other;
    const Owned cleaner(createHolder(callbacksOf(other)));
    // Clears the registrations left on the thread for the next tests.
    kHolder().releaseSyncManager(self(cleaner));
}

// A thread that ends wired, its holder released without releaseSyncManager,
// drops its registrations without calling the host; other threads are
// untouched.
TEST_F(SyncManagerHolderTest, AThreadEndingWiredTearsDownWithoutCallingTheHost) {
    int callbacksAtBodyEnd = -1;
    bool synced = false;
    // The holder is wired on its own thread and goes, without a release, before that thread ends.
    std::thread([&] {
        const Owned holder(createHolder(callbacksOf(host)));
        synced = kHolder().syncHistory(self(holder));
        callbacksAtBodyEnd = host.callbacks;
    }).join();
    EXPECT_TRUE(synced);
    // The thread's teardown called no host function.
    EXPECT_EQ(host.callbacks, callbacksAtBodyEnd);

    TestHost here;
    here.directory = host.directory;
    // Wiring is per thread, so this thread wires freely.
    const auto driven = drive(callbacksOf(here));
    EXPECT_TRUE(kHolder().syncHistory(self(driven.holder)));
}

// Each operation meets a scripted server fault once: it answers its failure
// value or an unsuccessful result, and the same call right after succeeds.
TEST_F(SyncManagerHolderTest, AServerFaultFailsOneCallAndTheNextSucceeds) {
    using namespace ::kurno::testing::server;
    const auto& h = kHolder();
    // Twelve words, a phrase the encryption operations accept.
    const std::vector<const char*> phrase = {"alpha", "bravo", "charlie", "delta",  "echo", "foxtrot",
                                             "golf",  "hotel", "india",   "juliet", "kilo", "lima"};
    const Owned words(textList(phrase));
    struct Case {
        const char* what;
        std::string_view path;
        std::function<std::string(Holder)> run;
        const char* failed;
        const char* succeeded;
    };
    // A NULL result answers "<NULL>". Otherwise the answer is whether the password scope
    // succeeded.
    const auto passwordsResult = [&h](Holder s) {
        const Owned result(h.syncPasswords(s));
        if (result.ref() == nullptr) return std::string("<NULL>");
        return std::string(
            kData().synchronization.SyncScopeResult.get_isSuccessful({result.ref()}) ? "true" : "false");
    };
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    const Case cases[] = {
        {"syncHistory", kPullPath, [&](Holder s) { return flag(h.syncHistory(s)); }, "false", "true"},
        {"syncBookmarks", kPullPath, [&](Holder s) { return flag(h.syncBookmarks(s)); }, "false", "true"},
        {"syncTabs", kPullPath, [&](Holder s) { return flag(h.syncTabs(s)); }, "false", "true"},
        {"syncPasswords", kPullPath, passwordsResult, "false", "true"},
        {"enableEncryption", kEnableEncryptionPath,
         [&](Holder s) { return textOfOwned(h.enableEncryption(s, {words.ref()}).ref); }, "ERROR", "SUCCESS"},
        {"verifyKeyPhrase", kCheckEncryptionPath,
         [&](Holder s) { return textOfOwned(h.verifyKeyPhrase(s, {words.ref()}).ref); }, "ERROR", "SUCCESS"},
        {"disableEncryption", kDisableEncryptionPath,
         [&](Holder s) { return textOfOwned(h.disableEncryption(s).ref); }, "ERROR", "SUCCESS"},
        {"enableEncryption again", kEnableEncryptionPath,
         [&](Holder s) { return textOfOwned(h.enableEncryption(s, {words.ref()}).ref); }, "ERROR", "SUCCESS"},
        {"resetEncryption", kResetEncryptionPath,
         [&](Holder s) { return textOfOwned(h.resetEncryption(s).ref); }, "ERROR", "SUCCESS"},
    };
    const auto driven = drive();
    // Wired first, so each fault meets a wired engine and not its wiring.
    ASSERT_TRUE(h.syncBookmarks(self(driven.holder)));
    for (const auto& c : cases) {
        const std::string path(c.path);
        // The fault is placed at the path's next call: calls(path) plus one.
        server.faults().add(path, server.faults().calls(path) + 1, Fault::errorCode(500, "SCRIPTED"));
        EXPECT_EQ(c.run(self(driven.holder)), c.failed) << c.what;
        // The same call right after meets no fault.
        EXPECT_EQ(c.run(self(driven.holder)), c.succeeded) << c.what;
    }
    // Server faults are reported as results, never through the wrapper.
    EXPECT_EQ(host.wrapperLines(), 0);
}

// Runs the host's step once, at the first callback that reaches it.
std::function<void()> once(std::function<void()> step) {
    // done lives in the lambda held by the std::function, so the step runs at the first call only.
    return [step = std::move(step), done = false]() mutable {
        if (done) return;
        done = true;
        step();
    };
}

void seedHistoryOfAnotherDevice(LocalSyncServer& server, const char* uuid) {
    // A history entry that the server has and the host never added.
    const data::entity::History entry(uuid, "Elsewhere", "https://elsewhere.example/", 2000);
    server.state().appendItems(LocalSyncServer::kProfileId, {WireItem{uuid, data::EntityTypeName::HISTORY,
                                                                      data::adapter::toJsonString(entry)}});
}

Owned historyAction(const char* type, const char* uuid) {
    // DELETE carries no item; anything else is a REPLACE with a History record.
    const Owned actionType(std::string(type) == "DELETE" ? kData().synchronization.ActionType.DELETE()
                                                         : kData().synchronization.ActionType.REPLACE());
    const Owned item(std::string(type) == "DELETE"
                         ? libkurnosync_kref_com_kurno_sync_data_entity_History{nullptr}
                         : kData().entity.History.create(uuid, "Later", "https://later.example/", 3000));
    return Owned(
        kData().synchronization.SyncAction.HistorySyncAction.create({actionType.ref()}, uuid, {item.ref()}));
}

// Sorts a copy, so server order does not matter in comparisons.
std::vector<std::string> sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

// A browser lets go of its holder (its last handle) while one of the holder's operations runs:
// from inside a host callback of that operation, or from another thread while it waits in one.
// The operation finishes as if nothing happened; the holder goes when it returns. A holder
// made again over the same directory then finds everything the first one stored.
struct ReleaseCase {
    // Used as the test's name and by PrintTo.
    const char* name;
    std::function<void()> TestHost::*callback;  // the callback during which the release comes
    bool fromAnotherThread;
    // When true, the holder is synced once and given a later change before the released operation.
    bool wiredBefore;  // the released operation is a later sync, not the first one
};

// Lets gtest print a case by its name.
void PrintTo(const ReleaseCase& c, std::ostream* out) {
    *out << c.name;
}

class HolderReleasedDuringAnOperation : public SyncManagerHolderTest,
                                        public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(HolderReleasedDuringAnOperation, FinishesItAndAHolderMadeAgainFindsAllItStored) {
    // The browser's thread owns the handle. The release comes from the hook, on this thread or on
    // another.
    const ReleaseCase& c = GetParam();
    host.historyUuids = {"h1", "h2"};
    seedHistoryOfAnotherDevice(server, "s1");
    bool released = false;
    bool answer = false;
    std::thread browser([&] {
        // Owned gives the handle up, so the holder goes only when the hook disposes of it.
        void* handle = createHolder(callbacksOf(host)).release();
        const Holder holder{handle};
        if (c.wiredBefore) {
            ASSERT_TRUE(kHolder().syncHistory(holder));
            const Owned change(historyAction("REPLACE", "h3"));
            kHolder().onHistoryAction(holder, {change.ref()});
            // Seeded after the first sync, so only the later sync can pull s2.
            seedHistoryOfAnotherDevice(server, "s2");
        }
        // Installed after the earlier sync, so only the released operation triggers it.
        host.*c.callback = once([&] {
            const auto release = [&] {
                api().DisposeStablePointer(handle);
                released = true;
            };
            if (c.fromAnotherThread) {
                // The other thread is joined inside the callback, so the release has happened
                // before the callback returns.
                std::thread(release).join();
            } else {
                release();
            }
        });
        answer = kHolder().syncHistory(holder);
    });
    browser.join();
    ASSERT_TRUE(released);
    // The operation still succeeds after its holder was let go.
    EXPECT_TRUE(answer);
    EXPECT_EQ(host.wrapperLines(), 0);

    // The host's two uuids and the first seed. A later sync adds the local change h3 and the
    // second seed.
    std::vector<std::string> expected = {"h1", "h2", "s1"};
    if (c.wiredBefore) expected.insert(expected.end(), {"h3", "s2"});
    EXPECT_EQ(sorted(uuidsOnServer(server, data::EntityTypeName::HISTORY)), sorted(expected));

    // The run stored its snapshot and offset: the holder made again has nothing to push.
    TestHost again;
    again.directory = host.directory;
    // Counts push bodies first: a holder made again over the stored state must push none.
    const size_t pushesBefore = server.journal().bodies(::kurno::testing::server::kPushPath).size();
    const auto driven = drive(callbacksOf(again));
    EXPECT_TRUE(kHolder().syncHistory(self(driven.holder)));
    // No new push, so the snapshot and offset of the released run were stored.
    EXPECT_EQ(server.journal().bodies(::kurno::testing::server::kPushPath).size(), pushesBefore);
    EXPECT_EQ(sorted(uuidsOnServer(server, data::EntityTypeName::HISTORY)), sorted(expected));
    EXPECT_EQ(again.wrapperLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, HolderReleasedDuringAnOperation,
    ::testing::Values(ReleaseCase{"InsideTheFirstDevicesPush", &TestHost::onDevicesPushed, false, false},
                      ReleaseCase{"FromAnotherThreadInsideTheFirstImport", &TestHost::onHistoryRead, true,
                                  false},
                      ReleaseCase{"InsideTheApplierOfALaterSync", &TestHost::onHistoryApplied, false, true},
                      ReleaseCase{"FromAnotherThreadInsideTheApplierOfALaterSync",
                                  &TestHost::onHistoryApplied, true, true}),
    [](const ::testing::TestParamInfo<ReleaseCase>& tested) { return std::string(tested.param.name); });

// A holder operation called from inside a host callback of the holder's first wiring: once the
// engine exists (the remote devices push) it runs on that engine; before (the first import) it
// fails alone. Either way the outer operation and every later one work on an open database.
struct NestedCase {
    // Case name, the hook that runs the nested call, the call, its expected answer, and the
    // wrapper lines it leaves.
    const char* name;
    std::function<void()> TestHost::*callback;
    std::function<std::string(Holder)> nested;
    const char* nestedAnswer;
    // 1 when the nested call fails on its own: it came before the engine existed.
    int wrapperLines;
};

void PrintTo(const NestedCase& c, std::ostream* out) {
    *out << c.name;
}

class HolderCalledInsideItsFirstWiring : public SyncManagerHolderTest,
                                         public ::testing::WithParamInterface<NestedCase> {};

TEST_P(HolderCalledInsideItsFirstWiring, LeavesTheWiringWhole) {
    const NestedCase& c = GetParam();
    host.historyUuids = {"h1"};
    const auto driven = drive();
    std::string nestedAnswer = "not called";
    // The nested call runs at the first callback that reaches the hook.
    host.*c.callback = once([&] { nestedAnswer = c.nested(self(driven.holder)); });
    EXPECT_TRUE(kHolder().syncHistory(self(driven.holder)));
    EXPECT_EQ(nestedAnswer, c.nestedAnswer);
    EXPECT_EQ(host.wrapperLines(), c.wrapperLines);
    // The nested call did not wire a second time.
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "getDatabaseDirectory"), 1);

    const Owned change(historyAction("REPLACE", "h2"));
    // A later change and sync work on the same database.
    kHolder().onHistoryAction(self(driven.holder), {change.ref()});
    EXPECT_TRUE(kHolder().syncHistory(self(driven.holder)));
    // The engine still answers DISABLED, with no encryption turned on by anything above.
    EXPECT_EQ(textOfOwned(kHolder().getEncryptionStatus(self(driven.holder)).ref), "DISABLED");
    EXPECT_EQ(sorted(uuidsOnServer(server, data::EntityTypeName::HISTORY)),
              (std::vector<std::string>{"h1", "h2"}));
    EXPECT_EQ(host.wrapperLines(), c.wrapperLines);
}

INSTANTIATE_TEST_SUITE_P(
    NestedCalls, HolderCalledInsideItsFirstWiring,
    ::testing::Values(
        NestedCase{"SyncHistoryInsideTheDevicesPush", &TestHost::onDevicesPushed,
                   [](Holder s) { return std::string(kHolder().syncHistory(s) ? "true" : "false"); }, "true",
                   0},
        NestedCase{"EncryptionStatusInsideTheDevicesPush", &TestHost::onDevicesPushed,
                   [](Holder s) { return textOfOwned(kHolder().getEncryptionStatus(s).ref); }, "DISABLED", 0},
        NestedCase{"HistoryActionInsideTheImport", &TestHost::onHistoryRead,
                   [](Holder s) {
                       const Owned change(historyAction("DELETE", "h9"));
                       kHolder().onHistoryAction(s, {change.ref()});
                       return std::string("none");
                   },
                   "none", 1}),
    [](const ::testing::TestParamInfo<NestedCase>& tested) { return std::string(tested.param.name); });

// A holder let go of without a release leaves its engine on the thread; that engine still has
// its database until it goes.
TEST_F(SyncManagerHolderTest, AnEngineLeftOnItsThreadKeepsItsDatabaseOpen) {
    host.historyUuids = {"h1"};
    {
        const Owned holder(createHolder(callbacksOf(host)));
        // The holder is dropped at the end of this block without a release, leaving its engine on
        // the thread.
        ASSERT_TRUE(kHolder().syncHistory(self(holder)));
    }
    const auto result =
        synchronization::SyncManager::getInstance()->sync({data::synchronization::SyncScope::HISTORY});
    ASSERT_EQ(result.scopeResults().size(), 1U);
    EXPECT_TRUE(result.scopeResults().front().isSuccessful());

    TestHost other;
    // The cleaner's release clears the engine left on the thread.
    const Owned cleaner(createHolder(callbacksOf(other)));
    kHolder().releaseSyncManager(self(cleaner));
}

// An argument a holder entry refuses fails the operation the way the holder reports its own
// failures: the holder's line, and no line of the entry's.
TEST_F(SyncManagerHolderTest, ARefusedArgumentIsReportedByTheHoldersLineOnly) {
    const Owned deletion(kData().synchronization.ActionType.DELETE());
    // A deletion of "t1" with no item, given below where a history action is expected.
    const Owned tabAction(
        kData().synchronization.SyncAction.TabSyncAction.create({deletion.ref()}, "t1", {nullptr}));
    const Owned notWords(textList({"alpha"}));
    // A word list whose second element is an action, not a text.
    kUtil().addToList({notWords.ref()}, {tabAction.ref()});
    struct Case {
        const char* what;
        std::function<std::string(Holder)> run;
        const char* failureValue;
    };
    const Case cases[] = {
        {"a NULL password id",
         [](Holder s) {
             kHolder().onPasswordDeleted(s, nullptr);
             return std::string("none");
         },
         "none"},
        {"a NULL history action",
         [](Holder s) {
             kHolder().onHistoryAction(s, {nullptr});
             return std::string("none");
         },
         "none"},
        {"a tab action as a history action",
         [&](Holder s) {
             kHolder().onHistoryAction(s, {tabAction.ref()});
             return std::string("none");
         },
         "none"},
        {"a word that is not a text",
         [&](Holder s) { return textOfOwned(kHolder().verifyKeyPhrase(s, {notWords.ref()}).ref); }, "ERROR"},
    };
    const auto driven = drive();
    // Wired first, so each refusal is the argument's alone.
    ASSERT_TRUE(kHolder().syncHistory(self(driven.holder)));
    for (const auto& c : cases) {
        // Cleared per case so the counts below belong to that case.
        host.logLines.clear();
        EXPECT_EQ(c.run(self(driven.holder)), c.failureValue) << c.what;
        EXPECT_EQ(host.wrapperLines(), 1) << c.what;
        // Exactly one line, the wrapper's.
        EXPECT_EQ(host.logLines.size(), 1U) << c.what;
        // No line of the entry's own form, which starts with "ERROR root.".
        EXPECT_FALSE(host.logged("ERROR root.")) << c.what;
    }
}

}  // namespace
}  // namespace com::kurno::sync::capi
