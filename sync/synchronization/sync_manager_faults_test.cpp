// Every misbehaviour the reference server can be scripted with, on the pull and on the push of
// every scope: the sync answers failed results, the engine's store is left exactly as before
// the request, and the next sync, with the server behaving again, succeeds.

#include <gtest/gtest.h>

#include <chrono>

#include "sync/client/log.h"
#include "sync/data/folder_ids.h"
#include "sync/synchronization/engine_test_support.h"
#include "sync/synchronization/sync_manager.h"

namespace {

using namespace com::kurno::sync::synchronization::testing::names;

// One scripted server fault. With pullOnly set, the fault is tried only on /profile_sync_get.
// callsPerRun is how many requests to the faulted path the test expects per scope result in one
// sync.
struct FaultCase {
    std::string name;
    Fault fault;
    bool pullOnly = false;
    bool stalls = false;  // needs the client to give up on a silent server
    int callsPerRun = 1;  // the requests a synchronizer makes before it gives up
};

// The table is built once, on first use, and shared by every parameterised run. Only the
// empty-pages case expects more than one request per result, namely 11. Only the silent case needs
// the stall time-outs.
const std::vector<FaultCase>& faultCases() {
    static const std::vector<FaultCase> cases = {
        {"error code", Fault::errorCode(500, "INTERNAL")},
        {"status without JSON", Fault::httpStatus(502, "Bad Gateway")},
        {"malformed JSON", Fault::rawReply("{\"offset\":")},
        {"not JSON at all", Fault::rawReply("<html>oops</html>")},
        // Invalid UTF-8 inside a text is replaced and read; outside one the reply is unreadable.
        {"invalid UTF-8", Fault::rawReply("\xff\xfe{\"offset\":\"g0p1\"}")},
        {"truncated reply", Fault::truncatedReply(12)},
        {"dropped connection", Fault::dropConnection()},
        {"endless has_more", Fault::endlessHasMore(), true},
        {"empty pages at new offsets that still have more", Fault::emptyPages(), true, false, 11},
        {"silent past the time-out", Fault::delayed(std::chrono::seconds(30)), false, true},
    };
    return cases;
}

// Everything the engine keeps for the scopes: offsets, outboxes, snapshots, sync times.
std::string storedState(EngineDevice& device) {
    // The snapshot is one string: each entity's stored offset, or "none" when absent, then row
    // counts of every engine table and the two latest sync times. Comparing the strings before and
    // after a sync shows whether anything in the engine's store changed.
    auto& db = *device.syncDatabase;
    const auto offsets = device.offsets();
    const auto sdk = device.sdkSettings();
    std::string state;
    for (const char* entity : {"bookmark", "history", "password", "setting", "tab", "allowed_popup_website",
                               "allowed_http_website"})
        state += std::string(entity) + "=" + offsets.offsetOf(entity).value_or("none") + " ";
    state += "history:" + std::to_string(db.historyQueries().getAll().executeAsList().size());
    state += " tabs:" + std::to_string(db.localTabQueries().getAll().executeAsList().size());
    state += " settings:" + std::to_string(db.settingQueries().getAll().executeAsList().size());
    state += " popup:" + std::to_string(db.allowedPopupWebsiteQueries().getAll().executeAsList().size());
    state += " http:" + std::to_string(db.allowedHttpWebsiteQueries().getAll().executeAsList().size());
    state += " deletedBookmarks:" +
             std::to_string(db.deletedBookmarkEntityQueries().getAll().executeAsList().size());
    state += " deletedPasswords:" +
             std::to_string(db.deletedPasswordEntityQueries().getAll().executeAsList().size());
    state += " bookmarkSnapshot:" +
             std::to_string(db.synchedBookmarkEntityQueries().getAll().executeAsList().size());
    state += " passwordSnapshot:" +
             std::to_string(db.synchedPasswordEntityQueries().getAll().executeAsList().size());
    state += " remoteTabs:" + std::to_string(db.remoteTabQueries().getAllTabs().executeAsList().size());
    state += " bookmarksTime:" + std::to_string(sdk.latestBookmarksSyncTimeMs());
    state += " passwordsTime:" + std::to_string(sdk.latestPasswordsSyncTimeMs());
    return state;
}

// Every kind of host item gets one entry, so each scope has data to push and to pull. The
// bookmarks sit under the root and bar folders from rootAndBar.
void seedHost(EngineDevice& device) {
    const std::string root = com::kurno::sync::data::ROOT_FOLDER_UUID;
    const std::string bar = com::kurno::sync::data::DESKTOP_BOOKMARKS_BAR_UUID;
    device.data->bookmarks = com::kurno::sync::synchronization::testing::rootAndBar();
    device.data->bookmarks.emplace_back("b1", "Docs", "https://docs.example/", std::nullopt, 100, 100, false,
                                        bar, 0);
    device.data->history = {History("h1", "Alpha", "https://alpha.example/", 1000)};
    device.data->tabs = {Tab("t1", "Alpha tab", "https://alpha.example/tab", "device-A", "Desktop", 0)};
    device.data->passwords = {Password("p1", "bank.example", "alice", "pw-Secret-55", 1200)};
    device.data->allowedPopupWebsites = {AllowedPopupWebsite("pop.example")};
    device.data->allowedHttpWebsites = {AllowedHttpWebsite("plain.example")};
}

// The suite is parameterised by scope. The logger installed by each device is cleared after each
// run.
class SyncManagerFaultsTest : public ::testing::TestWithParam<SyncScope> {
protected:
    void TearDown() override { com::kurno::sync::client::setLogger(nullptr); }
};

// Each path and fault pair gets a fresh server and device. This keeps one case's stored offsets or
// outbox from leaking into the next. The two deletions are queued before the snapshot, so the push
// path has outbox entries that a failed sync must leave in place.
TEST_P(SyncManagerFaultsTest, EveryServerFaultFailsTheScopeWithNothingHalfStoredAndTheNextSyncSucceeds) {
    const SyncScope scope = GetParam();
    for (const std::string path : {"/profile_sync_get", "/profile_sync_post"}) {
        for (const FaultCase& fault : faultCases()) {
            if (fault.pullOnly && path != "/profile_sync_get") continue;
            SCOPED_TRACE(path + ": " + fault.name);
            LocalSyncServer server;
            EngineDevice device(
                server, "device-A",
                fault.stalls ? LocalSyncServer::stallTimeouts() : LocalSyncServer::shortTimeouts());
            seedHost(device);
            const auto manager = device.createManager();
            manager->onBookmarksDeleted({"gone-bookmark"});
            manager->onPasswordDeleted("gone-password");
            const std::string before = storedState(device);
            // Every synchronizer of the scope meets the fault.
            server.faults().add(path, FaultScript::kEveryCall, fault.fault);

            const auto failed = manager->sync({scope});

            ASSERT_FALSE(failed.scopeResults().empty());
            for (const auto& result : failed.scopeResults())
                EXPECT_FALSE(result.isSuccessful()) << result.toString();
            // Each scope result stands for one synchronizer run, so the expected count is
            // callsPerRun times the number of results. For example, empty pages with two results
            // expects 22 requests.
            EXPECT_EQ(server.faults().calls(path),
                      fault.callsPerRun * static_cast<int>(failed.scopeResults().size()));
            EXPECT_EQ(storedState(device), before);

            server.faults().clear();
            const auto next = manager->sync({scope});
            for (const auto& result : next.scopeResults())
                EXPECT_TRUE(result.isSuccessful()) << result.toString();
            // The fault is gone, so the second sync must succeed. Its store must also differ from
            // the snapshot, which proves the earlier equality was not just a sync that changed
            // nothing.
            EXPECT_NE(storedState(device), before);
        }
    }
}

// Each instantiation is named after its scope's enum name.
INSTANTIATE_TEST_SUITE_P(EveryScope, SyncManagerFaultsTest,
                         ::testing::Values(SyncScope::BOOKMARKS, SyncScope::HISTORY, SyncScope::SETTINGS,
                                           SyncScope::TABS, SyncScope::PASSWORDS),
                         [](const ::testing::TestParamInfo<SyncScope>& scope) {
                             return std::string(com::kurno::sync::util::enumName(scope.param));
                         });

}  // namespace
