/*
 * Tests the sync engine against an in-process sync server and a simulated host device, covering
 * the per-thread engine registry, scope runs and their results, offset refusals and full resyncs,
 * local change notices, data resets, remote tabs and the encryption operations. The fixture seeds
 * one history entry before building the manager, so the import at construction queues it and the
 * first history sync pushes it. Each test drives the manager, then inspects the server's request
 * journal and stored items, the device's log, settings and database. Cases that need different
 * faults or keys build their own server and device, so nothing leaks between cases.
 */
#include "sync/synchronization/sync_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/folder_ids.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/store/repository/history/history_repository.h"
#include "sync/synchronization/engine_test_support.h"

namespace {

using namespace com::kurno::sync::synchronization::testing::names;
using com::kurno::sync::client::LogLevel;
using com::kurno::sync::data::settings::SettingKey;
using com::kurno::sync::data::synchronization::ActionType;
using com::kurno::sync::data::synchronization::AllowedHttpWebsiteSyncAction;
using com::kurno::sync::data::synchronization::AllowedPopupWebsiteSyncAction;
using com::kurno::sync::data::synchronization::EncryptionError;
using com::kurno::sync::data::synchronization::HistorySyncAction;
using com::kurno::sync::data::synchronization::SyncScopeResult;
using com::kurno::sync::data::synchronization::TabSyncAction;
using com::kurno::sync::synchronization::SyncManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace encryption = com::kurno::sync::encryption;

// The pull and push routes with their leading slash: exchanges() cuts a journal path at its last
// '/' and keeps the slash, so it compares against these exact strings. Fault scripts are keyed by
// the same text.
const std::string kPullRoute = "/profile_sync_get";
const std::string kPushRoute = "/profile_sync_post";
// A seven-word key phrase passed to the enable and verify operations. Its count matches the seven
// words that generateWordsForKeyPhrase answers in the last test.
const std::vector<std::string> kWords = {"abandon", "ability", "able", "about", "above", "absent", "absorb"};

// The state error's message, or "no failure".
std::string stateErrorOf(const std::function<void()>& call) {
    // Only the engine's state exception is caught. Any other exception propagates and fails the
    // test as an error rather than as a mismatch.
    try {
        call();
    } catch (const SyncManager::IllegalStateException& failure) {
        return failure.what();
    }
    // Reached when the call returns normally, so a test that expects a refusal fails with a
    // readable mismatch instead of crashing.
    return "no failure";
}

class SyncManagerTest : public ::testing::Test {
protected:
    // The history entry must be in place before createManager, because the import that runs while
    // the manager is built is what queues it. The log is cleared afterwards so each test sees only
    // the lines its own calls produce.
    void SetUp() override {
        device.data->history = {History("h1", "Example", "https://example.com/", 1000)};
        manager = device.createManager();
        device.logger->clear();
    }
    // The registry is per thread and tests share a thread, so an engine registered by one test
    // would otherwise still answer getInstance in the next. The logger is detached so it does not
    // outlive the device that owns it.
    void TearDown() override {
        SyncManager::clearInstance();
        com::kurno::sync::client::setLogger(nullptr);
    }

    // What the engine asked the server, one word per request: "pull history", "push tab",
    // "enable", ... in arrival order.
    std::vector<std::string> exchanges() {
        std::vector<std::string> done;
        // Walks the journal in arrival order. For example, a body {"entity":"history"} on
        // "/profile_sync_get" becomes "pull history".
        for (const auto& entry : server.journal().entries()) {
            const std::string path = entry.path.substr(entry.path.rfind('/'));
            // Parsing runs with exceptions off, so a body that is not JSON yields a discarded
            // value. is_object() is then false and the entity shows as "?".
            const auto body = nlohmann::json::parse(entry.body, nullptr, false);
            if (path == kPullRoute || path == kPushRoute) {
                const std::string entity =
                    body.is_object() && body.contains("entity") ? body["entity"].get<std::string>() : "?";
                done.push_back((path == kPullRoute ? "pull " : "push ") + entity);
            } else {
                // Other routes lose the "/profile_" prefix, nine characters including the slash:
                // "/profile_enable_encryption" becomes "enable_encryption".
                done.push_back(path.substr(std::string("/profile_").size()));
            }
        }
        return done;
    }

    // Declared before device because the device is built from it. Members are constructed in
    // declaration order, so the server exists when the device receives it.
    LocalSyncServer server;
    EngineDevice device{server, "device-A"};
    std::shared_ptr<SyncManager> manager;
};

// Walks the registry through every state: empty, first init, refused second init, forced
// replacement, another thread's view, and cleared.
TEST_F(SyncManagerTest, RegistryIsPerThreadAndRefusesASecondInitWithoutForce) {
    auto factory = device.factory();
    EXPECT_EQ(stateErrorOf([] { SyncManager::getInstance(); }), "You must initialize SyncManager first.");

    SyncManager::init(factory, false);
    const auto first = SyncManager::getInstance();
    EXPECT_EQ(stateErrorOf([&] { SyncManager::init(factory, false); }),
              "SyncManager is already initialized.");
    EXPECT_EQ(SyncManager::getInstance(), first);

    // With force set the registry builds a new engine and drops the old one, so the pointer
    // differs from first.
    SyncManager::init(factory, true);
    EXPECT_NE(SyncManager::getInstance(), first);

    std::string otherThread;
    // The new thread's registry is made at its first use and is empty, even though this thread has
    // an engine registered.
    std::thread([&] { otherThread = stateErrorOf([] { SyncManager::getInstance(); }); }).join();
    EXPECT_EQ(otherThread, "You must initialize SyncManager first.");

    SyncManager::clearInstance();
    EXPECT_EQ(stateErrorOf([] { SyncManager::getInstance(); }), "You must initialize SyncManager first.");
}

TEST_F(SyncManagerTest, TextFormIsTheQualifiedNameAndAnIdentityHash) {
    const std::string text = manager->toString();
    // rfind with position 0 only matches at the start, so this is a starts-with check. The
    // identity hash after '@' varies and is not compared.
    EXPECT_EQ(text.rfind("com.kurno.sync.synchronization.SyncManager@", 0), 0u) << text;
    // The manager serves as both an encryption manager and a remote-tabs provider. Calling
    // toString through either base must give the same text as the manager's own.
    EXPECT_EQ(static_cast<const encryption::EncryptionManager&>(*manager).toString(), text);
    EXPECT_EQ(static_cast<const com::kurno::sync::data::provider::RemoteTabsProvider&>(*manager).toString(),
              text);
}

// An empty scope list is answered before any work: no results, no log event and no request to the
// server.
TEST_F(SyncManagerTest, EmptyListAnswersNoResultsAndLogsNothing) {
    EXPECT_EQ(manager->sync({}), SyncResult({}));
    EXPECT_TRUE(device.logger->events().empty());
    EXPECT_TRUE(server.journal().entries().empty());
}

TEST_F(SyncManagerTest, EachScopeRunsItsSynchronizersInOrderWithFreshResults) {
    // HISTORY is listed twice on purpose: duplicates are not merged, and each listing runs and
    // reports on its own.
    const SyncResult result = manager->sync({SyncScope::SETTINGS, SyncScope::HISTORY, SyncScope::HISTORY});

    // SETTINGS yields three results, one per synchronizer it runs. The journal shows them as the
    // setting, pop-up site and http site pulls, each with its own fresh result.
    EXPECT_THAT(result.scopeResults(),
                ElementsAre(SyncScopeResult(SyncScope::SETTINGS, true, false, std::nullopt),
                            SyncScopeResult(SyncScope::SETTINGS, true, false, std::nullopt),
                            SyncScopeResult(SyncScope::SETTINGS, true, false, std::nullopt),
                            SyncScopeResult(SyncScope::HISTORY, true, false, std::nullopt),
                            SyncScopeResult(SyncScope::HISTORY, true, false, std::nullopt)));
    // The imported entry goes up with the first history run; the second run has nothing to push.
    EXPECT_THAT(exchanges(),
                ElementsAre("pull setting", "push setting", "pull allowed_popup_website",
                            "pull allowed_http_website", "pull history", "push history", "pull history"));
    // Each scope logs one start line that names the manager by its text form, so the expected line
    // is built from toString().
    EXPECT_TRUE(device.logger->saw(LogLevel::INFO,
                                   "Start sync for scope SETTINGS..., manager = " + manager->toString()));
    EXPECT_TRUE(device.logger->saw(LogLevel::INFO,
                                   "Start sync for scope HISTORY..., manager = " + manager->toString()));
}

// How each way a synchronizer run can end becomes its result.
TEST_F(SyncManagerTest, RunOutcomesBecomeResults) {
    // One way a single scope run can end, what it reports, and the ERROR line it leaves.
    struct Case {
        std::string name;
        SyncScope scope;
        std::function<void(EngineDevice&, FaultScript&)> arrange;
        SyncScopeResult expected;
        // Matched as a prefix, because the logged line goes on with an identity hash and further
        // details.
        std::string errorLine;  // the start of the one ERROR line logged, or empty for none
    };
    // Cases: a clean run; a 403 on the first pull or first push, reported as a missing valid key
    // without an ERROR line; a 404 on the passwords pull while keys are stored, reported as
    // encryption disabled; and host-side refusals, which fail the scope with no encryption error
    // but with a logged line.
    const std::vector<Case> cases = {
        {"completed", SyncScope::TABS, [](EngineDevice&, FaultScript&) {},
         SyncScopeResult(SyncScope::TABS, true, false, std::nullopt), ""},
        {"pull refused the key", SyncScope::HISTORY,
         [](EngineDevice&, FaultScript& faults) { faults.add(kPullRoute, 1, Fault::errorCode(403)); },
         SyncScopeResult(SyncScope::HISTORY, false, false, EncryptionError::VALID_ENCRYPTION_KEY_NOT_FOUND),
         ""},
        {"push refused the key", SyncScope::HISTORY,
         [](EngineDevice&, FaultScript& faults) { faults.add(kPushRoute, 1, Fault::errorCode(403)); },
         SyncScopeResult(SyncScope::HISTORY, false, false, EncryptionError::VALID_ENCRYPTION_KEY_NOT_FOUND),
         ""},
        {"encryption switched off remotely", SyncScope::PASSWORDS,
         [](EngineDevice& host, FaultScript& faults) {
             host.sdkSettings().setKeys("public-key", "private-key");
             // Keys are stored first, so the 404 has keys to disable. The check further down
             // expects both to be cleared.
             faults.add(kPullRoute, 1, Fault::errorCode(404));
         },
         SyncScopeResult(SyncScope::PASSWORDS, false, false, EncryptionError::ENCRYPTION_KEY_DISABLED), ""},
        {"host refuses the actions", SyncScope::HISTORY,
         [](EngineDevice& host, FaultScript&) { host.performer->refuseAll = true; },
         SyncScopeResult(SyncScope::HISTORY, false, false, std::nullopt),
         "Changes are not applied for com.kurno.sync.synchronization.impl.HistorySynchronizer@"},
        {"the host's settings fail while applying", SyncScope::SETTINGS,
         [](EngineDevice& host, FaultScript&) { host.settings->failSetter("adBlockEnabled"); },
         SyncScopeResult(SyncScope::SETTINGS, false, false, std::nullopt),
         "Sync error! com.kurno.sync.synchronization.impl.SettingsSynchronizer@"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh server and device per case keep one case's faults, call counts and log out of
        // the next.
        LocalSyncServer caseServer;
        EngineDevice caseDevice(caseServer, "device-A");
        caseDevice.data->history = {History("h1", "Example", "https://example.com/", 1000)};
        const auto caseManager = caseDevice.createManager();
        // The server holds a setting, AD_BLOCK_ENABLED set to true, so a settings run has a value
        // to apply to the host. That is what lets the failing adBlockEnabled setter case fail
        // while applying.
        caseServer.state().appendItems(
            LocalSyncServer::kProfileId,
            {{"AD_BLOCK_ENABLED", "setting",
              com::kurno::sync::data::adapter::toJsonString(com::kurno::sync::data::entity::Setting(
                  "AD_BLOCK_ENABLED", com::kurno::sync::data::entity::SettingType::BoolType, "true"))}});
        // Faults are added after the manager is built, so the construction-time import is
        // unaffected.
        test.arrange(caseDevice, caseServer.faults());
        // Cleared after construction so the import's log lines do not count as errors of the run.
        caseDevice.logger->clear();

        const SyncResult result = caseManager->sync({test.scope});

        // ASSERT rather than EXPECT, so front() below never runs on an empty list.
        ASSERT_FALSE(result.scopeResults().empty());
        EXPECT_EQ(result.scopeResults().front(), test.expected);
        std::vector<std::string> errors;
        for (const auto& event : caseDevice.logger->events())
            if (event.level == LogLevel::ERROR) errors.push_back(event.message);
        if (test.errorLine.empty()) {
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors.front().rfind(test.errorLine, 0), 0u) << errors.front();
        }
        // Only the remote-disable case checks that the stored key pair was dropped along with the
        // failure.
        if (test.expected.encryptionError() == EncryptionError::ENCRYPTION_KEY_DISABLED) {
            EXPECT_EQ(caseDevice.sdkSettings().publicKey(), std::nullopt);
            EXPECT_EQ(caseDevice.sdkSettings().privateKey(), std::nullopt);
        }
    }
}

// Why a bookmark tree cannot be merged is the cause of the run's failure; the failure line
// carries it after the failure's own text and trace.
TEST_F(SyncManagerTest, TheBookmarksFailureLineSaysWhyTheTreeIsInvalid) {
    // The first case has a bookmark whose parent is the root, but the root folder itself is
    // absent. The second has the root, plus a bookmark whose parent "gone" does not exist.
    const std::string root = com::kurno::sync::data::ROOT_FOLDER_UUID;
    const Bookmark rootFolder(root, "Bookmarks", "", std::nullopt, 10, 10, true, std::nullopt, 0);
    // The parent argument is the only part that differs between the bookmarks the cases build.
    const auto inFolder = [](const std::string& parent) {
        return Bookmark("b1", "One", "https://one.example/", std::nullopt, 20, 20, false, parent, 0);
    };
    const struct {
        const char* name;
        std::vector<Bookmark> host;
        std::string details;
        std::string cause;
    } cases[] = {
        {"no folder",
         {inFolder(root)},
         "source=[client], clientBookmarksCount=[1]",
         "Collection contains no folders, totalItemsCount=[1], foldersCount=[null]"},
        {"parent missing",
         {rootFolder, inFolder("gone")},
         "source=[client], clientBookmarksCount=[2]",
         "Bookmark is not in a folder, bookmark=[<masked>]"},
    };
    const std::string impl = "com.kurno.sync.synchronization.impl.";
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The host's bookmarks are replaced on the fixture's shared device. The log is cleared per
        // case so each one counts only its own ERROR line.
        device.data->bookmarks = test.host;
        device.logger->clear();

        EXPECT_THAT(manager->sync({SyncScope::BOOKMARKS}).scopeResults(),
                    ElementsAre(SyncScopeResult(SyncScope::BOOKMARKS, false, false, std::nullopt)));

        std::vector<std::string> errors;
        for (const auto& event : device.logger->events())
            if (event.level == LogLevel::ERROR) errors.push_back(event.message);
        ASSERT_EQ(errors.size(), 1u);
        const std::string& line = errors.front();
        // The failure line is built in order: a "Sync error!" prefix naming the synchronizer, the
        // exception with the tree details, its stack trace, the "Caused by:" section with the
        // state exception's reason, and a closing "\n].".
        EXPECT_EQ(line.rfind("Sync error! " + impl + "BookmarksSynchronizer@", 0), 0u) << line;
        EXPECT_THAT(line,
                    HasSubstr(" failed with exception [" + impl +
                              "BookmarksSynchronizer.InvalidTreeException: Bookmarks tree is invalid: [" +
                              test.details + "].], stacktrace=[" + impl +
                              "BookmarksSynchronizer.InvalidTreeException: "));
        EXPECT_THAT(line,
                    HasSubstr("\nCaused by: " + impl + "BookmarksTreeStateException: " + test.cause + "\n"));
        EXPECT_TRUE(line.ends_with("\n].")) << line;
    }
}

TEST_F(SyncManagerTest, RefusedOffsetResetsTheScopeAndSyncsTheWholeListAgain) {
    // The first sync imports h1, pushes it and stores a history offset. The journal is then
    // cleared so exchanges() shows only the request under test.
    ASSERT_TRUE(manager->sync({SyncScope::HISTORY}).scopeResults().front().isSuccessful());
    server.journal().clear();
    // The second pull of the request (history's) finds its offset refused.
    server.faults().add(kPullRoute, 3, Fault::errorCode(409));

    const SyncResult result = manager->sync({SyncScope::BOOKMARKS, SyncScope::HISTORY});

    EXPECT_THAT(result.scopeResults(),
                ElementsAre(SyncScopeResult(SyncScope::BOOKMARKS, true, false, std::nullopt),
                            SyncScopeResult(SyncScope::HISTORY, true, false, std::nullopt)));
    // The reset forgot the history offset and queued the host's history again, so the second pass
    // pulls history from the start and pushes the entry once more.
    EXPECT_THAT(exchanges(), ElementsAre("pull bookmark", "pull history", "pull bookmark", "pull history",
                                         "push history"));
    // Index 3 is the fourth pull since the journal was cleared: the second-pass history pull. An
    // empty offset asks the server for its log from the start.
    EXPECT_EQ(nlohmann::json::parse(server.journal().bodies(kPullRoute)[3])["offset"], "");
}

// The server refuses the passwords offset as stale while a password deleted on the host waits to
// be pushed and another was changed on the host: the scope starts over from the start of the
// server's log, and neither the deletion nor the change is lost to the versions the log still
// holds.
TEST_F(SyncManagerTest, ARefusedPasswordsOffsetKeepsTheHostsDeletionsAndChanges) {
    device.data->passwords = {Password("gone", "bank.example", "alice", "pw-Secret-1", 1'000),
                              Password("changed", "mail.example", "bob", "pw-Secret-2", 1'000)};
    // The first sync puts both passwords on the server and stores an offset. The host then drops
    // "gone" and changes "changed".
    ASSERT_TRUE(manager->sync({SyncScope::PASSWORDS}).scopeResults().front().isSuccessful());
    device.data->passwords = {Password("changed", "mail.example", "bob", "pw-Secret-3", 2'000)};
    manager->onPasswordDeleted("gone");
    // calls(kPullRoute) + 1 targets the next pull, whatever the earlier sync consumed.
    server.faults().add(kPullRoute, server.faults().calls(kPullRoute) + 1, Fault::errorCode(409));

    const SyncResult result = manager->sync({SyncScope::PASSWORDS});

    EXPECT_THAT(result.scopeResults(),
                ElementsAre(SyncScopeResult(SyncScope::PASSWORDS, true, false, std::nullopt)));
    // Server items are listed in log order, so later versions overwrite earlier ones. The map ends
    // with the last version of each uuid.
    std::map<std::string, std::string> lastOnServer;
    for (const auto& item : server.state().items(LocalSyncServer::kProfileId, "password"))
        lastOnServer[item.uuid] = item.isDeleted ? "deleted" : item.payload;
    EXPECT_EQ(lastOnServer["gone"], "deleted");
    EXPECT_THAT(lastOnServer["changed"], HasSubstr("pw-Secret-3"));
    ASSERT_EQ(device.data->passwords.size(), 1u);
    EXPECT_EQ(device.data->passwords.front().password(), "pw-Secret-3");
    // Nothing is left to push: a second sync leaves the server as it is.
    const size_t itemsOnServer = server.state().items(LocalSyncServer::kProfileId, "password").size();
    ASSERT_TRUE(manager->sync({SyncScope::PASSWORDS}).scopeResults().front().isSuccessful());
    EXPECT_EQ(server.state().items(LocalSyncServer::kProfileId, "password").size(), itemsOnServer);
    ASSERT_EQ(device.data->passwords.size(), 1u);
}

// The server refuses a scope's offset as stale while an item deleted on the host waits to be
// pushed: the scope starts over from the start of the server's log, which still holds the item
// alive. The deletion still reaches the server, and the host does not get the item back.
TEST_F(SyncManagerTest, ARefusedOffsetKeepsTheDeletionsTheHostQueued) {
    // Helpers work on any host list whose items expose uuid(), so the same code serves bookmarks,
    // history and tabs.
    const auto without = [](auto& items, const std::string& uuid) {
        std::erase_if(items, [&](const auto& item) { return item.uuid() == uuid; });
    };
    const auto hostHas = [](const auto& items, const std::string& uuid) {
        return std::ranges::any_of(items, [&](const auto& item) { return item.uuid() == uuid; });
    };
    const auto succeeds = [](const SyncResult& result) {
        return std::ranges::all_of(result.scopeResults(),
                                   [](const SyncScopeResult& scope) { return scope.isSuccessful(); });
    };
    struct Case {
        std::string name;
        SyncScope scope;
        std::string entity;
        std::string uuid;
        std::function<void(EngineDevice&)> seed;
        std::function<void(EngineDevice&, SyncManager&)> removeOnHost;
        std::function<bool(EngineDevice&)> hostStillHas;
    };
    const std::string bar = com::kurno::sync::data::DESKTOP_BOOKMARKS_BAR_UUID;
    const std::vector<Case> cases = {
        {"bookmark", SyncScope::BOOKMARKS, "bookmark", "gone",
         [&](EngineDevice& host) {
             // Bookmarks need a valid tree, so the item is placed under the bar folder of a
             // root-and-bar tree.
             host.data->bookmarks = com::kurno::sync::synchronization::testing::rootAndBar();
             host.data->bookmarks.emplace_back("gone", "Gone", "https://gone.example/", std::nullopt, 100,
                                               100, false, bar, 0);
         },
         [&](EngineDevice& host, SyncManager& m) {
             without(host.data->bookmarks, "gone");
             m.onBookmarksDeleted({"gone"});
         },
         [&](EngineDevice& host) { return hostHas(host.data->bookmarks, "gone"); }},
        {"history", SyncScope::HISTORY, "history", "gone",
         [](EngineDevice& host) {
             host.data->history = {History("gone", "Gone", "https://gone.example/", 100)};
         },
         [&](EngineDevice& host, SyncManager& m) {
             without(host.data->history, "gone");
             m.onHistoryAction(HistorySyncAction(ActionType::DELETE, "gone", std::nullopt));
         },
         [&](EngineDevice& host) { return hostHas(host.data->history, "gone"); }},
        {"tab", SyncScope::TABS, "tab", "gone",
         [](EngineDevice& host) {
             host.data->tabs = {Tab("gone", "Gone", "https://gone.example/", "device-A", "Desktop", 0)};
         },
         [&](EngineDevice& host, SyncManager& m) {
             without(host.data->tabs, "gone");
             m.onTabAction(TabSyncAction(ActionType::DELETE, "gone", std::nullopt));
         },
         [&](EngineDevice& host) { return hostHas(host.data->tabs, "gone"); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LocalSyncServer caseServer;
        EngineDevice host(caseServer, "device-A");
        test.seed(host);
        const auto caseManager = host.createManager();
        // The first sync puts the item on the server, alive, and stores the scope's offset.
        ASSERT_TRUE(succeeds(caseManager->sync({test.scope})));
        test.removeOnHost(host, *caseManager);
        // Refuses only the next pull, so the following sync starts over from a log that still
        // holds the item alive.
        caseServer.faults().add(kPullRoute, caseServer.faults().calls(kPullRoute) + 1, Fault::errorCode(409));

        ASSERT_TRUE(succeeds(caseManager->sync({test.scope})));
        // A further sync shows that the deletion holds, and that the restarted pass did not bring
        // the item back to the host.
        ASSERT_TRUE(succeeds(caseManager->sync({test.scope})));

        std::optional<bool> lastIsDeleted;
        // The last record for the uuid decides; earlier records still show it alive.
        for (const auto& item : caseServer.state().items(LocalSyncServer::kProfileId, test.entity)) {
            if (item.uuid == test.uuid) lastIsDeleted = item.isDeleted;
        }
        EXPECT_EQ(lastIsDeleted, true);
        EXPECT_FALSE(test.hostStillHas(host));
    }
}

TEST_F(SyncManagerTest, ServerThatAlwaysRefusesTheOffsetGetsABoundedNumberOfPasses) {
    // Every pull is refused, so each pass fails again until the engine stops.
    server.faults().add(kPullRoute, FaultScript::kEveryCall, Fault::errorCode(409));

    const SyncResult result = manager->sync({SyncScope::HISTORY});

    // The run fails and its second flag is set; no encryption error is reported.
    EXPECT_THAT(result.scopeResults(),
                ElementsAre(SyncScopeResult(SyncScope::HISTORY, false, true, std::nullopt)));
    // One pull per pass: the number of pulls equals the pass limit, which the log line spells out
    // as 3.
    EXPECT_EQ(server.faults().calls(kPullRoute), SyncManager::kMaxSyncPasses);
    EXPECT_TRUE(device.logger->saw(
        LogLevel::ERROR,
        "Complete resync gave up after 3 passes: the server still refuses the offset for [HISTORY]."));
    // The host's history is still queued for the next request.
    EXPECT_EQ(
        com::kurno::sync::data::repository::history::HistoryRepository(device.syncDatabase->historyQueries())
            .getAll()
            .size(),
        1u);
}

TEST_F(SyncManagerTest, ResetScopeDataForgetsTheOffsetAndQueuesTheHostsDataAgain) {
    ASSERT_TRUE(manager->sync({SyncScope::HISTORY}).scopeResults().front().isSuccessful());
    ASSERT_TRUE(device.offsets().historyOffset().has_value());
    // h2 is added on the host after the first sync, so only re-reading the host's data can queue
    // it.
    device.data->history.emplace_back("h2", "Second", "https://example.org/", 2000);

    manager->resetScopeData(SyncScope::HISTORY);

    EXPECT_EQ(device.offsets().historyOffset(), std::nullopt);
    // Two queued entries, h1 and h2, show the reset re-queued the host's current history rather
    // than leaving the repository as the earlier push left it.
    EXPECT_EQ(
        com::kurno::sync::data::repository::history::HistoryRepository(device.syncDatabase->historyQueries())
            .getAll()
            .size(),
        2u);
    // A scope reset keeps initial setup marked complete, unlike clearAllData below.
    EXPECT_TRUE(device.sdkSettings().isInitialSetupCompleted());
}

TEST_F(SyncManagerTest, ClearAllDataEmptiesTheLibrarySettingsAndRefusesSyncUntilANewManager) {
    ASSERT_TRUE(manager->sync({SyncScope::HISTORY}).scopeResults().front().isSuccessful());
    device.sdkSettings().setKeys("public-key", "private-key");

    manager->clearAllData();

    EXPECT_EQ(device.offsets().historyOffset(), std::nullopt);
    EXPECT_FALSE(device.sdkSettings().isInitialSetupCompleted());
    EXPECT_EQ(device.sdkSettings().publicKey(), std::nullopt);
    // The settings rows must be gone from the database itself, not just reported as absent.
    for (const char* row : {"isInitialSetupCompleted", "publicKey", "privateKey"})
        EXPECT_TRUE(
            device.syncDatabase->syncManagerSettingsQueries().getSettingByKey(row).executeAsList().empty())
            << row;
    // Even an empty list is refused here, so the setup check comes before the empty-list answer
    // seen earlier.
    EXPECT_EQ(stateErrorOf([&] { manager->sync({}); }), "Initial setup is not completed yet!");

    // A new manager over the same database imports again.
    EXPECT_TRUE(device.createManager()->sync({SyncScope::HISTORY}).scopeResults().front().isSuccessful());
}

// The import that fails while the manager is built is logged for the host and tried again by the
// next sync, instead of refusing every sync of the session.
TEST_F(SyncManagerTest, FailedInitialImportIsLoggedAndTriedAgainAtTheNextSync) {
    // A separate server and device, so the fixture's completed import does not mask the failure.
    LocalSyncServer otherServer;
    EngineDevice fresh(otherServer, "device-B");
    fresh.data->history = {History("h1", "Example", "https://example.com/", 1000)};
    fresh.dataProvider->failHistory = true;

    const auto failed = fresh.createManager();

    EXPECT_FALSE(fresh.sdkSettings().isInitialSetupCompleted());
    // The import failure is the last event logged while the manager was built.
    ASSERT_EQ(fresh.logger->events().back().level, LogLevel::ERROR);
    EXPECT_THAT(
        fresh.logger->events().back().message,
        HasSubstr(
            "Initial setup failed with exception [std::runtime_error: the host's history is not readable]"));
    // Still failing: refused, and logged again.
    fresh.logger->clear();
    // sync retries the setup first; the retry fails again, so the sync is refused and no request
    // reaches the server.
    EXPECT_EQ(stateErrorOf([&] { failed->sync({SyncScope::HISTORY}); }),
              "Initial setup is not completed yet!");
    EXPECT_TRUE(fresh.logger->saw(LogLevel::INFO, "Performing initial setup..."));
    EXPECT_TRUE(otherServer.journal().entries().empty());

    fresh.dataProvider->failHistory = false;
    // Once the host's history is readable again, the retry succeeds and the entry is pushed in the
    // same sync.
    EXPECT_THAT(failed->sync({SyncScope::HISTORY}).scopeResults(),
                ElementsAre(SyncScopeResult(SyncScope::HISTORY, true, false, std::nullopt)));
    EXPECT_TRUE(fresh.sdkSettings().isInitialSetupCompleted());
    ASSERT_EQ(otherServer.state().items(LocalSyncServer::kProfileId, "history").size(), 1u);
}

// Every notice reaches the change receiver: the next sync of its scope uploads it.
TEST_F(SyncManagerTest, LocalChangeNoticesAreQueuedForTheNextSync) {
    // One notice per kind of change, the scope whose sync should upload it, and the last state the
    // server must hold for its uuid.
    struct Case {
        std::string name;
        std::function<void(SyncManager&)> notice;
        SyncScope scope;
        std::string entity;
        std::string uuid;
        bool isDeleted;
    };
    const std::vector<Case> cases = {
        {"history",
         [](SyncManager& m) {
             m.onHistoryAction(
                 HistorySyncAction(ActionType::REPLACE, "h9", History("h9", "T", "https://t.example/", 5)));
         },
         SyncScope::HISTORY, "history", "h9", false},
        {"tab", [](SyncManager& m) { m.onTabAction(TabSyncAction(ActionType::DELETE, "t9", std::nullopt)); },
         SyncScope::TABS, "tab", "t9", true},
        {"pop-up site",
         [](SyncManager& m) {
             m.onAllowedPopupWebsiteAction(AllowedPopupWebsiteSyncAction(ActionType::REPLACE, "pop.example",
                                                                         AllowedPopupWebsite("pop.example")));
         },
         SyncScope::SETTINGS, "allowed_popup_website", "pop.example", false},
        {"http site",
         [](SyncManager& m) {
             m.onAllowedHttpWebsiteAction(
                 AllowedHttpWebsiteSyncAction(ActionType::DELETE, "http.example", std::nullopt));
         },
         SyncScope::SETTINGS, "allowed_http_website", "http.example", true},
        {"setting", [](SyncManager& m) { m.onSettingChanged(SettingKey::FONT_SIZE); }, SyncScope::SETTINGS,
         "setting", "FONT_SIZE", false},
        {"bookmarks", [](SyncManager& m) { m.onBookmarksDeleted({"b9"}); }, SyncScope::BOOKMARKS, "bookmark",
         "b9", true},
        // A password the server knows, deleted on the host afterwards.
        {"password",
         [this](SyncManager& m) {
             // The password is synced first so the server knows it; only then is it deleted on the
             // host and the deletion noticed.
             device.data->passwords = {Password("p9", "bank.example", "alice", "pw-Secret-9", 10)};
             m.sync({SyncScope::PASSWORDS});
             device.data->passwords.clear();
             m.onPasswordDeleted("p9");
         },
         SyncScope::PASSWORDS, "password", "p9", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // All cases share the fixture's manager and server. Distinct uuids keep one case's records
        // from deciding another's result.
        test.notice(*manager);
        manager->sync({test.scope});
        std::optional<bool> lastIsDeleted;
        for (const auto& item : server.state().items(LocalSyncServer::kProfileId, test.entity)) {
            if (item.uuid == test.uuid) lastIsDeleted = item.isDeleted;
        }
        EXPECT_EQ(lastIsDeleted, test.isDeleted);
    }
}

TEST_F(SyncManagerTest, RemoteDevicesComeFromTheStoredRemoteTabs) {
    // No tabs have been synced yet, so there are no remote devices.
    EXPECT_TRUE(manager->getRemoteDevices().empty());
    // The tab belongs to device-B while the host is device-A, so after the tabs sync it is listed
    // as a remote device.
    server.state().appendItems(LocalSyncServer::kProfileId,
                               {{"t1", "tab",
                                 com::kurno::sync::data::adapter::toJsonString(
                                     Tab("t1", "News", "https://news.example/", "device-B", "Laptop", 0))}});

    ASSERT_TRUE(manager->sync({SyncScope::TABS}).scopeResults().front().isSuccessful());

    const auto devices = manager->getRemoteDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices.front().deviceInfo().deviceUuid(), "device-B");
    EXPECT_EQ(devices.front().remoteTabs().size(), 1u);
}

TEST_F(SyncManagerTest, RefusedPasswordsOffsetSyncsPasswordsAndRetriesOnce) {
    // Only the first enable call is refused with 409.
    server.faults().add("/profile_enable_encryption", 1, Fault::errorCode(409));

    EXPECT_EQ(manager->enableEncryption(kWords), encryption::EnableEncryptionResult::SUCCESS);

    // On the refusal the engine pulls passwords once, then retries the enable, which succeeds and
    // stores the public key without logging a failure.
    EXPECT_THAT(exchanges(), ElementsAre("enable_encryption", "pull password", "enable_encryption"));
    EXPECT_TRUE(device.sdkSettings().publicKey().has_value());
    EXPECT_FALSE(device.logger->anyMessageContains("Encryption request failed"));
}

TEST_F(SyncManagerTest, OffsetRefusedTwiceAnswersErrorWithOneLogLine) {
    // Every disable call is refused, so the retry after the password pull fails too.
    server.faults().add("/profile_disable_encryption", FaultScript::kEveryCall, Fault::errorCode(409));

    EXPECT_EQ(manager->disableEncryption(), encryption::DisableEncryptionResult::ERROR);

    EXPECT_THAT(exchanges(), ElementsAre("disable_encryption", "pull password", "disable_encryption"));
    int lines = 0;
    for (const auto& event : device.logger->events()) {
        if (event.message.rfind("Encryption request failed with exception [", 0) == 0) {
            ++lines;
            EXPECT_EQ(event.level, LogLevel::ERROR);
        }
    }
    // Exactly one failure line, at ERROR: the first refusal, which leads to the retry, is not
    // logged.
    EXPECT_EQ(lines, 1);
}

// The internal manager's failures become the operations' results.
TEST_F(SyncManagerTest, EncryptionFailuresBecomeResults) {
    struct Case {
        std::string path;
        int code;
        std::function<std::string(SyncManager&)> operation;
        std::string expected;
        bool logged;
    };
    // enumName turns each operation's result into its enumerator name, so all cases compare as
    // strings.
    const auto enable = [](SyncManager& m) {
        return std::string(com::kurno::sync::util::enumName(m.enableEncryption(kWords)));
    };
    const auto disable = [](SyncManager& m) {
        return std::string(com::kurno::sync::util::enumName(m.disableEncryption()));
    };
    const auto verify = [](SyncManager& m) {
        return std::string(com::kurno::sync::util::enumName(m.verifyKeyPhrase(kWords)));
    };
    const auto reset = [](SyncManager& m) {
        return std::string(com::kurno::sync::util::enumName(m.resetEncryption()));
    };
    // The first case, with code 0, adds no fault and checks that success logs nothing. Every other
    // status code maps to a named result and leaves one failure line.
    const std::vector<Case> cases = {
        {"/profile_enable_encryption", 0, enable, "SUCCESS", false},
        {"/profile_enable_encryption", 403, enable, "ALREADY_ENABLED", true},
        {"/profile_enable_encryption", 404, enable, "ERROR", true},
        {"/profile_disable_encryption", 404, disable, "ALREADY_DISABLED", true},
        {"/profile_disable_encryption", 403, disable, "ERROR", true},
        {"/profile_check_encryption", 403, verify, "INVALID_KEY_PHRASE", true},
        {"/profile_check_encryption", 404, verify, "ENCRYPTION_DISABLED", true},
        {"/profile_check_encryption", 409, verify, "ERROR", true},
        {"/profile_reset_encryption", 404, reset, "ALREADY_DISABLED", true},
        {"/profile_reset_encryption", 409, reset, "ERROR", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path + " " + std::to_string(test.code) + " " + test.expected);
        LocalSyncServer caseServer;
        EngineDevice caseDevice(caseServer, "device-A");
        const auto caseManager = caseDevice.createManager();
        if (test.code != 0) caseServer.faults().add(test.path, 1, Fault::errorCode(test.code));
        caseDevice.logger->clear();

        EXPECT_EQ(test.operation(*caseManager), test.expected);

        bool logged = false;
        for (const auto& event : caseDevice.logger->events())
            logged = logged || (event.level == LogLevel::ERROR &&
                                event.message.rfind("Encryption request failed with exception [", 0) == 0);
        EXPECT_EQ(logged, test.logged);
    }
}

// A host cipher whose public key comes back empty, or as no text at all.
const char kEmptyText[] = "";
// Hands back a pointer to a static empty string.
void* emptyPublicKey(void*, const char*) {
    return const_cast<char*>(kEmptyText);
}
// Hands back no text at all.
void* unreadablePublicKey(void*, const char*) {
    return nullptr;
}
const char* readHostText(void* result) {
    return static_cast<const char*>(result);
}
// Nothing to release, since the text handed out is static or null.
void releaseHostText(void*) {}

// No key pair comes of such a key: passwords would travel in clear under it. Even a server that
// would accept it gets nothing.
TEST_F(SyncManagerTest, AnEmptyOrUnreadablePublicKeyFailsEnablingAndVerifyingAndIsNeitherSentNorStored) {
    const struct {
        const char* name;
        com::kurno::sync::platform::PublicKeyFunction generatePublicKey;
    } cases[] = {{"empty", &emptyPublicKey}, {"unreadable", &unreadablePublicKey}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        LocalSyncServer caseServer;
        EngineDevice caseDevice(caseServer, "device-A");
        // Replaced before createManager so the manager is built with it. The test cipher's encrypt
        // and decrypt are kept; only the public-key function changes.
        caseDevice.encrypter = std::make_shared<com::kurno::sync::platform::PlatformEncrypter>(
            &kurno_test_cipher_encrypt, caseDevice.cipher.get(), &kurno_test_cipher_decrypt,
            caseDevice.cipher.get(), test.generatePublicKey, caseDevice.cipher.get(), &readHostText,
            &releaseHostText);
        const auto caseManager = caseDevice.createManager();
        // The server would accept every enable and check call, so any failure comes from the key
        // alone.
        for (const char* path : {"/profile_enable_encryption", "/profile_check_encryption"})
            caseServer.faults().add(path, FaultScript::kEveryCall, Fault::rawReply(R"({"error":null})"));
        caseDevice.logger->clear();

        EXPECT_EQ(caseManager->enableEncryption(kWords), encryption::EnableEncryptionResult::ERROR);
        EXPECT_EQ(caseManager->verifyKeyPhrase(kWords), encryption::KeyPhraseVerificationResult::ERROR);

        EXPECT_EQ(caseDevice.sdkSettings().publicKey(), std::nullopt);
        EXPECT_EQ(caseDevice.sdkSettings().privateKey(), std::nullopt);
        // No request reaches the server: the key is refused before anything is sent.
        EXPECT_TRUE(caseServer.journal().entries().empty());
        EXPECT_TRUE(caseDevice.logger->anyMessageContains("Encryption request failed with exception ["));
    }
}

TEST_F(SyncManagerTest, ForwardedEncryptionOperationsAnswerTheInternalManagers) {
    // A fresh device answers seven words, reports encryption as supported and its status as
    // disabled.
    const auto words = manager->generateWordsForKeyPhrase();
    EXPECT_EQ(words.size(), 7u);
    EXPECT_TRUE(manager->isEncryptionSupported());
    EXPECT_EQ(manager->getEncryptionStatus(), encryption::EncryptionStatusResult::DISABLED);
}

}  // namespace
