/*
 * Exercises the abstract mobile holder's entries through the generated API table, using a
 * host-style RecordingHolder over a real engine device and a local sync server. The fixture builds
 * a device with a bookmark tree, wraps the recording holder in a handle, and reads ERROR lines
 * from the device's logger, where the entries report their failures. The tests cover the order of
 * each trigger's scope questions, failures inside and outside the executed block, the user guard
 * on encryption operations and notices, encryption answers through callbacks, bulk deletion
 * notices, the forwarding of every remaining member, and NULL triggers beside the holder that
 * cannot be created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/frame/entry_frame.h"
#include "sync/capi/frame/handle.h"
#include "sync/capi/frame/list_object.h"
#include "sync/capi/made_handles_test_support.h"
#include "sync/capi/manifest_rows_test_support.h"
#include "sync/capi/table_test_support.h"
#include "sync/client/log.h"
#include "sync/data/model/enum_constant.h"
#include "sync/impl/mobile/base_sync_manager_holder.h"
#include "sync/synchronization/engine_test_support.h"
#include "sync/synchronization/triggers/sync_trigger_listener.h"
#include "testing/host/recording_logger.h"

// Named, so that a unity build can put this file beside the others of the program.
namespace com::kurno::sync::capi::holder_objects {
namespace {

using namespace test_support;
using client::LogLevel;
using data::synchronization::SyncScope;
using synchronization::testing::EngineDevice;
using synchronization::testing::LocalSyncServer;
using triggers::SyncTrigger;

// Returns the table's holder member group, so each test calls entries as kHolder().name(...).
const auto& kHolder() {
    return api().root.com.kurno.sync.client.mobile.BaseSyncManagerHolder;
}
using HolderRef = libkurnosync_kref_com_kurno_sync_client_mobile_BaseSyncManagerHolder;
using TriggerRef = libkurnosync_kref_com_kurno_sync_triggers_SyncTrigger;

template <class E>
std::string nameOf(E constant) {
    // Text form used in both the recorded calls and the expectations, e.g.
    // SyncTrigger::PERIODIC_SYNC becomes "PERIODIC_SYNC".
    return std::string(util::enumName(constant));
}

// A host's own holder over a real engine: it runs every block at once on the calling thread and
// writes down every operation the base class or an entry asks of it.
class RecordingHolder final : public client::mobile::BaseSyncManagerHolder {
public:
    explicit RecordingHolder(std::shared_ptr<synchronization::SyncManager> manager)
        : manager_(std::move(manager)) {}

    // Each override appends one entry, with its argument's name or id where it has one, so tests
    // can compare exact sequences such as {"isUserAuthorized", "isUserVerified", "execute", ...}.
    std::vector<std::string> calls;
    // Both flags are true by default so the user guard passes; the invalid-user test switches them
    // per case.
    bool authorized = true;
    bool verified = true;
    // Accepts every scope by default; the trigger test swaps in a filter refusing all scopes, so
    // only the questions asked remain visible.
    std::function<bool(SyncScope)> filter = [](SyncScope) { return true; };
    // When set, only onSyncStarted and onSyncFinished throw, and only after recording, to show
    // what happens when host hooks fail.
    bool hooksThrow = false;
    std::vector<std::string> logged;
    // Copies of every result handed to onSyncFinished, so tests can inspect scope results after
    // the entry returns.
    std::vector<data::synchronization::SyncResult> finished;

    void execute(Block block) override {
        calls.push_back("execute");
        // Runs the block synchronously on the caller's thread, so any exception from the block
        // leaves through execute to the entry.
        block();
    }
    std::shared_ptr<synchronization::SyncManager> getSyncManager() override {
        calls.push_back("getSyncManager");
        return manager_;
    }
    void hostHook() override { calls.push_back("hostHook"); }
    bool wantsScope(SyncScope scope) override {
        calls.push_back("wantsScope " + nameOf(scope));
        return filter(scope);
    }
    bool isUserAuthorized() override {
        calls.push_back("isUserAuthorized");
        return authorized;
    }
    bool isUserVerified() override {
        calls.push_back("isUserVerified");
        return verified;
    }
    void logMessage(const std::string& text) override {
        calls.push_back("logMessage");
        logged.push_back(text);
    }
    void onAllowedHttpWebsiteAction(
        const data::synchronization::AllowedHttpWebsiteSyncAction& action) override {
        calls.push_back("onAllowedHttpWebsiteAction " + action.uuid());
    }
    void onAllowedPopupWebsiteAction(
        const data::synchronization::AllowedPopupWebsiteSyncAction& action) override {
        calls.push_back("onAllowedPopupWebsiteAction " + action.uuid());
    }
    void onBookmarksDeleted(const std::vector<std::string>& ids) override {
        calls.push_back("onBookmarksDeleted " + std::to_string(ids.size()));
    }
    void onHistoryAction(const data::synchronization::HistorySyncAction& action) override {
        calls.push_back("onHistoryAction " + action.uuid());
    }
    void onPasswordDeleted(const std::string& id) override { calls.push_back("onPasswordDeleted " + id); }
    void onSettingChanged(data::settings::SettingKey key) override {
        calls.push_back("onSettingChanged " + nameOf(key));
    }
    void onSyncFinished(const data::synchronization::SyncResult& result) override {
        calls.push_back("onSyncFinished");
        // Recorded before the optional throw, so a failing finish hook still shows in both calls
        // and finished.
        finished.push_back(result);
        if (hooksThrow) throw std::runtime_error("the host's finish hook broke");
    }
    void onSyncStarted(SyncTrigger trigger) override {
        calls.push_back("onSyncStarted " + nameOf(trigger));
        if (hooksThrow) throw std::runtime_error("the host's start hook broke");
    }
    void onTabAction(const data::synchronization::TabSyncAction& action) override {
        calls.push_back("onTabAction " + action.uuid());
    }
    void onUnspecifiedHook() override { calls.push_back("onUnspecifiedHook"); }
    void requestSync(SyncTrigger trigger) override { calls.push_back("requestSync " + nameOf(trigger)); }

    // Counts exact matches only: "onSyncStarted HISTORY_SCREEN_SHOWN" and "onSyncStarted" are
    // different entries.
    size_t count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

private:
    std::shared_ptr<synchronization::SyncManager> manager_;
};

// The thread's trigger listener for one test.
class ScopedTriggerListener final : public triggers::SyncTriggerListener {
public:
    // Forwards each requestSync to a test lambda; installed with setSyncTriggerListener and
    // removed again in the fixture's destructor.
    explicit ScopedTriggerListener(std::function<void(SyncTrigger)> onRequest)
        : onRequest_(std::move(onRequest)) {}
    void requestSync(SyncTrigger trigger) override { onRequest_(trigger); }

private:
    std::function<void(SyncTrigger)> onRequest_;
};

class BaseSyncManagerHolderTest : public ::testing::Test {
protected:
    // previousLogger is initialized before the constructor body runs, so it captures the thread's
    // logger before createManager replaces it; the destructor restores that logger.
    BaseSyncManagerHolderTest() : previousLogger(client::logger()) {
        device.data->bookmarks = synchronization::testing::rootAndBar();
        device.createManager();
        holder = std::make_shared<RecordingHolder>(device.manager);
        // The raw handle is what every entry takes as self, while the fixture keeps the shared
        // holder to read its records.
        holderRef = calls.keep(newHandle(holder));
        // The factory installed the device's logger on this thread: entries' failures land there.
        device.logger->clear();
    }
    ~BaseSyncManagerHolderTest() override {
        // The listener belongs to the thread, so clearing it here keeps one test's listener from
        // seeing the next test's notices.
        triggers::setSyncTriggerListener(nullptr);
        client::setLogger(previousLogger);
    }

    HolderRef self() const { return HolderRef{holderRef}; }
    TriggerRef trigger(SyncTrigger value) {
        // Makes a fresh enum-constant handle on each call, to stand where a host could pass only
        // NULL.
        return TriggerRef{calls.keep(newHandle(util::enumConstant(value)))};
    }
    // Builds a host list of text objects through the table's utility entries, the same path a host
    // takes; an empty vector gives an empty list.
    void* list(const std::vector<std::string>& texts) {
        void* ref = calls.keep(kUtil().newList().ref);
        for (const auto& text : texts) {
            const Owned element(kUtil().stringToObject(text.c_str()));
            kUtil().addToList({ref}, {element.ref()});
        }
        return ref;
    }
    // A callback that writes down each answer's text form.
    void* recorder(std::vector<std::string>& answers) {
        return calls.keep(function1([&answers](const ObjectRef& answer) -> ObjectRef {
            // A NULL answer is written as <NULL> so that it still shows in the comparison; the
            // function itself always answers NULL.
            answers.push_back(answer ? answer->toString() : "<NULL>");
            return nullptr;
        }));
    }
    // Only ERROR events count: the entries report failures at that level, while the holder's own
    // output goes through logMessage.
    std::vector<std::string> errors() const {
        std::vector<std::string> lines;
        for (const auto& event : device.logger->events())
            if (event.level == LogLevel::ERROR) lines.push_back(event.message);
        return lines;
    }

    std::shared_ptr<client::ClientLogger> previousLogger;
    LocalSyncServer server;
    // Declared after server on purpose: members are constructed in declaration order, and device
    // is built from server.
    EngineDevice device{server, "device-A"};
    std::shared_ptr<RecordingHolder> holder;
    Calls calls;
    void* holderRef = nullptr;
};

// Only wantsScope narrows the table's candidates; with every scope refused the engine still syncs
// the empty list once, and the result line and the finish hook follow.
TEST_F(BaseSyncManagerHolderTest, EveryTriggerAsksTheFilterForItsScopesInOrderAndSyncsWhatItAccepts) {
    // The scopes a full sync asks about, in the order the engine asks them.
    const std::vector<std::string> all = {"BOOKMARKS", "HISTORY", "SETTINGS", "TABS", "PASSWORDS"};
    // One row per trigger, listing the scopes it asks wantsScope about; the ASSERT below ties the
    // row count to the enum's size, so an added trigger fails here until it gets a row.
    const std::vector<std::pair<SyncTrigger, std::vector<std::string>>> table = {
        {SyncTrigger::SESSION_START, all},
        {SyncTrigger::TABS_MANAGER_SHOWN, {"TABS"}},
        {SyncTrigger::HISTORY_SCREEN_SHOWN, {"HISTORY"}},
        {SyncTrigger::HISTORY_SCREEN_CLOSED, {"HISTORY"}},
        {SyncTrigger::HISTORY_DELETED, {"HISTORY"}},
        {SyncTrigger::SETTINGS_SCREEN_SHOWN, {"SETTINGS"}},
        {SyncTrigger::SETTINGS_SCREEN_CLOSED, {"SETTINGS"}},
        {SyncTrigger::BOOKMARKS_SCREEN_SHOWN, {"BOOKMARKS"}},
        {SyncTrigger::BOOKMARKS_CHANGED, {"BOOKMARKS"}},
        {SyncTrigger::PASSWORDS_CHANGED, {"PASSWORDS"}},
        {SyncTrigger::PERIODIC_SYNC, all},
        {SyncTrigger::PROFILE_SETTINGS_SCREEN_CLOSED, all},
        {SyncTrigger::PASSWORD_MANAGER_SETTINGS_SCREEN_CLOSED, {"PASSWORDS"}},
        {SyncTrigger::EMAIL_VERIFIED, all},
        {SyncTrigger::ENCRYPTION_KEY_CHANGED, {"PASSWORDS"}},
    };
    ASSERT_EQ(table.size(), util::EnumDescriptor<SyncTrigger>::names.size());
    // Refusing every scope leaves only the questions, the result line and the finish hook visible.
    holder->filter = [](SyncScope) { return false; };
    for (const auto& [reason, scopes] : table) {
        // Records are cleared for each trigger so that each expected sequence stands alone.
        holder->calls.clear();
        holder->logged.clear();
        holder->finished.clear();
        kHolder().performSyncFromTrigger(self(), trigger(reason));
        // The guard comes first (authorized, then verified), then the block: the start hook, the
        // engine, one question per candidate scope, then the result line and the finish hook.
        std::vector<std::string> expected = {"isUserAuthorized", "isUserVerified", "execute",
                                             "onSyncStarted " + nameOf(reason), "getSyncManager"};
        for (const auto& scope : scopes)
            expected.push_back("wantsScope " + scope);
        expected.insert(expected.end(), {"logMessage", "onSyncFinished"});
        EXPECT_EQ(holder->calls, expected) << nameOf(reason);
        EXPECT_EQ(holder->logged, std::vector<std::string>{"Sync result = [SyncResult(scopeResults=[])]."})
            << nameOf(reason);
        ASSERT_EQ(holder->finished.size(), 1U);
        EXPECT_TRUE(holder->finished[0].scopeResults().empty());
    }
    // With no scope accepted, nothing reached the server for any trigger.
    EXPECT_TRUE(server.journal().entries().empty());
    EXPECT_EQ(errors(), std::vector<std::string>{});

    // Accepting everything, the engine runs each scope's synchronizers in the table's order.
    holder->filter = [](SyncScope) { return true; };
    holder->finished.clear();
    kHolder().performSyncFromTrigger(self(), trigger(SyncTrigger::SESSION_START));
    ASSERT_EQ(holder->finished.size(), 1U);
    std::vector<std::string> ran;
    for (const auto& result : holder->finished[0].scopeResults()) {
        ran.push_back(nameOf(result.scope()));
        EXPECT_TRUE(result.isSuccessful()) << result.toString();
    }
    // SETTINGS gives three results, one for each synchronizer run under that scope, between
    // HISTORY and TABS.
    EXPECT_EQ(ran, (std::vector<std::string>{"BOOKMARKS", "HISTORY", "SETTINGS", "SETTINGS", "SETTINGS",
                                             "TABS", "PASSWORDS"}));
    // The result line embeds the SyncResult's toString exactly, inside "Sync result = [...]."
    EXPECT_EQ(holder->logged.back(), "Sync result = [" + holder->finished[0].toString() + "].");
}

// A failure inside the block is not the base class's to catch: it leaves through execute to the
// entry, which logs it; the finish hook is skipped. Failing hooks, by contrast, change nothing.
TEST_F(BaseSyncManagerHolderTest, ABlockFailureReachesTheEntryWhileFailingHooksAreDroppedUnlogged) {
    // Both hooks throw here, yet the sync still logs once and the finish hook still runs, with no
    // ERROR line and no trace of the hooks' messages.
    holder->hooksThrow = true;
    kHolder().performSyncFromTrigger(self(), trigger(SyncTrigger::HISTORY_SCREEN_SHOWN));
    EXPECT_EQ(holder->count("logMessage"), 1U);
    EXPECT_EQ(holder->count("onSyncFinished"), 1U);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    EXPECT_FALSE(device.logger->anyMessageContains("hook broke"));

    // Clearing all data also clears the setup flag, so the next sync throws inside the block,
    // after the start hook.
    device.manager->clearAllData();  // the setup flag goes with the data
    holder->hooksThrow = false;
    holder->calls.clear();
    device.logger->clear();
    kHolder().performSyncFromTrigger(self(), trigger(SyncTrigger::HISTORY_SCREEN_SHOWN));
    EXPECT_EQ(holder->count("onSyncStarted HISTORY_SCREEN_SHOWN"), 1U);
    // Zero, because the block left at the engine's failure, before the result line and the finish
    // hook.
    EXPECT_EQ(holder->count("logMessage"), 0U);
    EXPECT_EQ(holder->count("onSyncFinished"), 0U);
    ASSERT_EQ(errors().size(), 1U);
    // The entry's line names the member and carries the engine's own message.
    EXPECT_NE(errors()[0].find("BaseSyncManagerHolder.performSyncFromTrigger failed: "), std::string::npos);
    EXPECT_NE(errors()[0].find("Initial setup is not completed yet!"), std::string::npos) << errors()[0];
}

// A user who is not both authorized and verified gets nothing run: the encryption operations fail
// their entry with the exception's message and call no callback, the notices and the triggered
// sync return quietly. Verification is not asked of an unauthorized user.
TEST_F(BaseSyncManagerHolderTest, AnInvalidUserGetsNothingRunAndOnlyTheEncryptionOperationsFail) {
    struct Case {
        bool authorized;
        bool verified;
        std::vector<std::string> questions;
    };
    // The three failing combinations; when authorized is false the guard stops before asking
    // isUserVerified, so only one question is expected.
    const Case cases[] = {
        {false, true, {"isUserAuthorized"}},
        {false, false, {"isUserAuthorized"}},
        {true, false, {"isUserAuthorized", "isUserVerified"}},
    };
    for (const auto& [authorized, verified, questions] : cases) {
        const std::string what = std::string(authorized ? "authorized" : "unauthorized") + ", " +
                                 (verified ? "verified" : "unverified");
        holder->authorized = authorized;
        holder->verified = verified;
        std::vector<std::string> answers;
        // Each encryption operation must fail with exactly one ERROR line that ends in the
        // exception's message.
        const std::vector<std::function<void()>> guarded = {
            [&] { kHolder().disableEncryption(self(), {recorder(answers)}); },
            [&] {
                kHolder().enableEncryption(self(), {list({"a", "b"})}, {recorder(answers)});
            },
            [&] { kHolder().generateWordsForKeyPhrase(self(), {recorder(answers)}); },
            [&] { kHolder().getEncryptionStatus(self(), {recorder(answers)}); },
            [&] { kHolder().isEncryptionSupported(self(), {recorder(answers)}); },
            [&] { kHolder().resetEncryption(self(), {recorder(answers)}); },
            [&] { kHolder().verifyKeyPhrase(self(), {list({"a"})}, {recorder(answers)}); },
        };
        for (const auto& operation : guarded) {
            holder->calls.clear();
            device.logger->clear();
            operation();
            EXPECT_EQ(holder->calls, questions) << what;
            ASSERT_EQ(errors().size(), 1U) << what;
            const std::string line = errors()[0];
            // Only the tail of the line is compared, since the entry puts its own text before the
            // message.
            EXPECT_EQ(
                line.substr(line.size() - std::string("User is not authorized or not verified.").size()),
                "User is not authorized or not verified.")
                << what;
        }
        // Across all seven guarded operations, no callback ran.
        EXPECT_EQ(answers, std::vector<std::string>{}) << what;

        // The notices and the triggered sync ask the same guard questions but log no event at all.
        const std::vector<std::function<void()>> quiet = {
            [&] { kHolder().onTabsSetRemoved(self(), {list({"t"})}); },
            [&] { kHolder().onHistorySetRemoved(self(), {list({"h"})}); },
            [&] { kHolder().performSyncFromTrigger(self(), trigger(SyncTrigger::SESSION_START)); },
        };
        for (const auto& operation : quiet) {
            holder->calls.clear();
            device.logger->clear();
            operation();
            EXPECT_EQ(holder->calls, questions) << what;
            EXPECT_TRUE(device.logger->events().empty()) << what;
        }
    }
    // No case reached the server.
    EXPECT_TRUE(server.journal().entries().empty());
}

// For a valid user each operation asks for the engine and hands its answer, unchanged, to the
// callback once: here against a profile without encryption, then enabling it.
TEST_F(BaseSyncManagerHolderTest, AValidUsersEncryptionAnswersReachTheCallbackOnceEach) {
    std::vector<std::string> words;
    // Collects the generated words as texts, to reuse as the key phrase in the rows below.
    kHolder().generateWordsForKeyPhrase(self(), {calls.keep(function1([&words](const ObjectRef& answer) {
                                            for (const auto& element : as<ListObject>(answer)->elements())
                                                words.push_back(element->toString());
                                            return ObjectRef();
                                        }))});
    // The engine generates seven words for a key phrase here.
    ASSERT_EQ(words.size(), 7U);
    struct Case {
        const char* operation;
        std::function<void(void*)> call;
        const char* answer;
    };
    // The rows run in order against one profile, so each state change carries into the later rows:
    // after the first enableEncryption, the second answers ALREADY_ENABLED and verifyKeyPhrase
    // answers SUCCESS.
    const Case cases[] = {
        {"getEncryptionStatus", [&](void* cb) { kHolder().getEncryptionStatus(self(), {cb}); }, "DISABLED"},
        {"isEncryptionSupported", [&](void* cb) { kHolder().isEncryptionSupported(self(), {cb}); }, "true"},
        {"verifyKeyPhrase", [&](void* cb) { kHolder().verifyKeyPhrase(self(), {list(words)}, {cb}); },
         "ENCRYPTION_DISABLED"},
        {"disableEncryption", [&](void* cb) { kHolder().disableEncryption(self(), {cb}); },
         "ALREADY_DISABLED"},
        {"resetEncryption", [&](void* cb) { kHolder().resetEncryption(self(), {cb}); }, "ALREADY_DISABLED"},
        {"enableEncryption", [&](void* cb) { kHolder().enableEncryption(self(), {list(words)}, {cb}); },
         "SUCCESS"},
        {"enableEncryption again", [&](void* cb) { kHolder().enableEncryption(self(), {list(words)}, {cb}); },
         "ALREADY_ENABLED"},
        {"verifyKeyPhrase", [&](void* cb) { kHolder().verifyKeyPhrase(self(), {list(words)}, {cb}); },
         "SUCCESS"},
        {"getEncryptionStatus", [&](void* cb) { kHolder().getEncryptionStatus(self(), {cb}); }, "ENABLED"},
    };
    for (const auto& [operation, call, answer] : cases) {
        holder->calls.clear();
        std::vector<std::string> answers;
        call(recorder(answers));
        EXPECT_EQ(answers, std::vector<std::string>{answer}) << operation;
        // Each operation runs exactly one block and asks for the engine exactly once.
        EXPECT_EQ(holder->count("execute"), 1U) << operation;
        EXPECT_EQ(holder->count("getSyncManager"), 1U) << operation;
    }
}

// Each id is handed over on its own, with the engine asked for afresh; the history notice then
// reaches the listener of the thread running the block, also when there was no id at all.
TEST_F(BaseSyncManagerHolderTest, BulkNoticesHandEachIdToTheEngineAndHistoryThenNotifiesTheThreadsListener) {
    std::vector<std::string> notices;
    // The listener runs during onHistorySetRemoved and reads the engine's history table at that
    // moment.
    triggers::setSyncTriggerListener(std::make_shared<ScopedTriggerListener>([&](SyncTrigger reason) {
        // By now the deletions are the engine's, queued for upload.
        const auto rows = device.syncDatabase->historyQueries().getAll().executeAsList();
        notices.push_back(nameOf(reason) + " after " + std::to_string(rows.size()) + " queued");
    }));
    struct Case {
        std::function<void(void*)> notice;
        std::vector<std::string> ids;
        size_t engineAsked;
        std::vector<std::string> notified;
    };
    // The duplicate ids "a","a" ask for the engine twice but leave one queued row; the empty list
    // asks for it zero times yet still sends HISTORY_DELETED, and the row from the first case
    // remains, hence 1 queued; tab notices send no trigger.
    const Case cases[] = {
        {[&](void* ids) { kHolder().onHistorySetRemoved(self(), {ids}); },
         {"a", "a"},
         2,
         {"HISTORY_DELETED after 1 queued"}},
        {[&](void* ids) { kHolder().onHistorySetRemoved(self(), {ids}); },
         {},
         0,
         {"HISTORY_DELETED after 1 queued"}},
        {[&](void* ids) { kHolder().onTabsSetRemoved(self(), {ids}); }, {"t1", "t2"}, 2, {}},
        {[&](void* ids) { kHolder().onTabsSetRemoved(self(), {ids}); }, {}, 0, {}},
    };
    for (const auto& [notice, ids, engineAsked, notified] : cases) {
        holder->calls.clear();
        notices.clear();
        notice(list(ids));
        // One block per notice, whatever the number of ids.
        EXPECT_EQ(holder->count("execute"), 1U);
        EXPECT_EQ(holder->count("getSyncManager"), engineAsked) << ids.size();
        EXPECT_EQ(notices, notified) << ids.size();
    }
    // Only the history deletion of "a" is stored, marked as deleted.
    const auto history = device.syncDatabase->historyQueries().getAll().executeAsList();
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history[0].uuid(), "a");
    EXPECT_TRUE(history[0].isDeleted());
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Every other member calls the subclass's operation of its name, with the arguments converted.
TEST_F(BaseSyncManagerHolderTest, EveryAbstractMemberReachesTheSubclassOperationOfItsName) {
    std::vector<std::string> blockRuns;
    // The block records its run; after all the cases it must have run exactly once, through
    // execute.
    void* block = calls.keep(function0([&blockRuns] {
        blockRuns.push_back("ran");
        return ObjectRef();
    }));
    const Owned deletion(kData().synchronization.ActionType.DELETE());
    // A history action with id h1, built through the table's data entries, for the onHistoryAction
    // case.
    void* history = calls.keep(
        kData().synchronization.SyncAction.HistorySyncAction.create({deletion.ref()}, "h1", {nullptr}).ref);
    struct Case {
        std::function<std::string()> call;
        std::string reached;
        std::string answer;
    };
    const Case cases[] = {
        {[&] {
             kHolder().execute(self(), {block});
             return std::string();
         },
         "execute", ""},
        {[&] {
             const std::string text = textOf(calls.keep(kHolder().getSyncManager(self()).ref));
             // Keeps the text up to and including the '@', so the comparison does not depend on
             // what follows it.
             return text.substr(0, text.find('@') + 1);
         },
         "getSyncManager", "com.kurno.sync.synchronization.SyncManager@"},
        {[&] {
             kHolder().hostHook(self());
             return std::string();
         },
         "hostHook", ""},
        {[&] { return std::to_string(kHolder().isUserAuthorized(self())); }, "isUserAuthorized", "1"},
        {[&] { return std::to_string(kHolder().isUserVerified(self())); }, "isUserVerified", "1"},
        {[&] {
             kHolder().logMessage(self(), "line");
             return holder->logged.back();
         },
         "logMessage", "line"},
        {[&] {
             kHolder().onHistoryAction(self(), {history});
             return std::string();
         },
         "onHistoryAction h1", ""},
        {[&] {
             kHolder().onBookmarksDeleted(self(), {list({"b1", "b2"})});
             return std::string();
         },
         "onBookmarksDeleted 2", ""},
        {[&] {
             kHolder().onPasswordDeleted(self(), "p1");
             return std::string();
         },
         "onPasswordDeleted p1", ""},
        {[&] {
             kHolder().onSettingChanged(self(),
                                        {calls.keep(kData().settings.SettingKey.AD_BLOCK_ENABLED().ref)});
             return std::string();
         },
         "onSettingChanged AD_BLOCK_ENABLED", ""},
        {[&] {
             kHolder().onSyncFinished(
                 self(), {calls.keep(kData().synchronization.SyncResult.create({list({})}).ref)});
             return std::string();
         },
         "onSyncFinished", ""},
        {[&] {
             kHolder().onSyncStarted(self(), trigger(SyncTrigger::EMAIL_VERIFIED));
             return std::string();
         },
         "onSyncStarted EMAIL_VERIFIED", ""},
        {[&] {
             kHolder().onUnspecifiedHook(self());
             return std::string();
         },
         "onUnspecifiedHook", ""},
        {[&] {
             kHolder().requestSync(self(), trigger(SyncTrigger::PERIODIC_SYNC));
             return std::string();
         },
         "requestSync PERIODIC_SYNC", ""},
        {[&] {
             return std::to_string(
                 kHolder().wantsScope(self(), {calls.keep(kData().synchronization.SyncScope.TABS().ref)}));
         },
         "wantsScope TABS", "1"},
    };
    for (const auto& [call, reached, answer] : cases) {
        holder->calls.clear();
        EXPECT_EQ(call(), answer) << reached;
        // Each case must reach exactly one subclass operation and nothing else, e.g. the
        // wantsScope case records only "wantsScope TABS".
        EXPECT_EQ(holder->calls, std::vector<std::string>{reached});
    }
    EXPECT_EQ(blockRuns, std::vector<std::string>{"ran"});
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// No entry makes a trigger, so a host can only pass NULL: the entry fails on that argument before
// anything runs, not even the guard's questions.
// The library makes no holder of its own, and the exception class is a type a host can test for.
TEST_F(BaseSyncManagerHolderTest, NullTriggersRunNothingAndTheLibraryMakesNoHolder) {
    // Three trigger-taking entries are given NULL; each fails on that argument with no holder call
    // at all.
    kHolder().performSyncFromTrigger(self(), {nullptr});
    kHolder().onSyncStarted(self(), {nullptr});
    kHolder().requestSync(self(), {nullptr});
    EXPECT_EQ(holder->calls, std::vector<std::string>{});
    ASSERT_EQ(errors().size(), 3U);
    for (const auto& line : errors())
        EXPECT_NE(line.find("NULL handle for trigger"), std::string::npos) << line;

    device.logger->clear();
    // Creating the abstract holder answers a NULL handle and one ERROR line naming
    // BaseSyncManagerHolder.create.
    EXPECT_EQ(kHolder().create().ref, nullptr);
    ASSERT_EQ(errors().size(), 1U);
    EXPECT_NE(errors()[0].find("BaseSyncManagerHolder.create failed: "), std::string::npos) << errors()[0];

    // The exception is a type of its own, not a holder, and its text carries the guard's message.
    const Owned exception(kHolder().InvalidUserException.create());
    EXPECT_TRUE(api().IsInstance(exception.ref(), kHolder().InvalidUserException._type()));
    EXPECT_FALSE(api().IsInstance(exception.ref(), kHolder()._type()));
    EXPECT_EQ(
        textOf(exception.ref()),
        "com.kurno.sync.client.mobile.BaseSyncManagerHolder.InvalidUserException: User is not authorized or "
        "not verified.");
    // The host's holder handle counts as both a BaseSyncManagerHolder and a SyncActionsReceiver.
    EXPECT_TRUE(api().IsInstance(holderRef, kHolder()._type()));
    EXPECT_TRUE(
        api().IsInstance(holderRef, api().root.com.kurno.sync.synchronization.SyncActionsReceiver._type()));
}

}  // namespace
}  // namespace com::kurno::sync::capi::holder_objects
