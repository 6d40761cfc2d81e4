/*
 * Runs EntitySynchronizer end to end against a LocalSyncServer over HTTP. MemorySynchronizer plays
 * the client side, keeping its offset, keys and items in public fields that tests set before a run
 * and read after it. Each test seeds or scripts the server with items and per-call faults, then
 * calls performSync. It then checks the journal of request bodies, the server state, the recording
 * logger and what the run stored locally. SetUp installs the logger globally, so log checks hold
 * only between SetUp and TearDown. The paged fixture shrinks the server page to two items, so a
 * few items span several pulls.
 */
#include "sync/synchronization/entity_synchronizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sync/client/log.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/encryption/sync_item_encrypter.h"
#include "sync/platform/endpoint_url_provider.h"
#include "testing/cipher/test_cipher.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/recording_logger.h"
#include "testing/server/local_sync_server.h"
#include "testing/stdout_capture.h"

namespace {

using com::kurno::sync::data::synchronization::ActionType;
using com::kurno::sync::data::synchronization::HistorySyncAction;
using com::kurno::sync::data::synchronization::SyncItem;
using com::kurno::sync::synchronization::EntitySynchronizer;
using com::kurno::sync::synchronization::EntitySynchronizerBase;
using kurno::testing::server::Fault;
using kurno::testing::server::FaultScript;
using kurno::testing::server::LocalSyncServer;
using kurno::testing::server::WireItem;
using ::testing::ElementsAre;

// Request paths that the journal and fault scripts key on. The failure table tells a pull case by
// the address of kPull, not by comparing strings.
const std::string kPull = "/profile_sync_get";
const std::string kPush = "/profile_sync_post";

// A synchronizer whose local side lives in memory: the merge takes every server item as an
// action and pushes every client item; it records what the run did with its local state.
class MemorySynchronizer final : public EntitySynchronizer<HistorySyncAction> {
public:
    using EntitySynchronizer::EntitySynchronizer;

    KURNO_OBJECT_TYPE("com.kurno.sync.synchronization.impl.MemorySynchronizer", EntitySynchronizerBase)

    std::optional<std::string> storedOffset;
    // Set by setCurrentOffset, so a test can tell a store of an empty offset from no store at all.
    // storedOffset alone can't show this, since it starts empty too.
    bool offsetStored = false;
    std::vector<SyncItem> clientItems;
    std::vector<SyncItem> mergedServerItems;
    std::optional<std::string> publicKey;
    std::optional<std::string> privateKey;
    // Returned by performSyncActions. Setting it to false makes the client refuse the merged
    // actions.
    bool clientAccepts = true;
    // Together with stateUpdates, counts calls so tests can see that a failed run reached neither
    // step.
    int cleanUps = 0;
    int stateUpdates = 0;

protected:
    std::optional<std::string> currentOffset() override { return storedOffset; }
    void setCurrentOffset(const std::optional<std::string>& offset) override {
        storedOffset = offset;
        offsetStored = true;
    }
    void cleanUpPushedItems(const std::vector<SyncItem>&) override { ++cleanUps; }
    std::vector<SyncItem> getClientItemsToPush() override { return clientItems; }
    std::optional<std::string> getEntityPrivateKey() override { return privateKey; }
    std::optional<std::string> getEntityPublicKey() override { return publicKey; }
    // Turns each server item into one REPLACE action for its uuid. The local items pass through
    // unchanged as the items to push, so whatever clientItems holds gets pushed. The server items
    // are kept so tests can check which ones reached the merge.
    com::kurno::sync::merge::MergeResult<HistorySyncAction> mergeItems(
        const std::vector<SyncItem>& serverItems, const std::vector<SyncItem>& local) override {
        mergedServerItems = serverItems;
        std::vector<HistorySyncAction> actions;
        for (const SyncItem& item : serverItems)
            actions.emplace_back(ActionType::REPLACE, item.uuid(), std::nullopt);
        return {actions, local};
    }
    bool performSyncActions(const std::vector<HistorySyncAction>&) override { return clientAccepts; }
    void updateSynchronizedState(const com::kurno::sync::merge::MergeResult<HistorySyncAction>&,
                                 const std::vector<SyncItem>&, const std::vector<SyncItem>&) override {
        ++stateUpdates;
    }
};

class EntitySynchronizerTest : public ::testing::Test {
protected:
    // The default page of 1000 keeps each seeded set in one pull. PagedEntitySynchronizerTest
    // passes 2.
    explicit EntitySynchronizerTest(size_t pageSize = 1000) : server(pageSize) {}

    // Makes the recorder the client's global logger for this test. TearDown clears it, so code
    // running after the fixture doesn't log into this recorder.
    void SetUp() override { com::kurno::sync::client::setLogger(logger); }
    void TearDown() override { com::kurno::sync::client::setLogger(nullptr); }

    // Builds a fresh synchronizer with its own ProfileApiClient, over an HTTP client to the local
    // server with the given timeouts. The encrypter, null by default, is passed to the
    // synchronizer as it is.
    std::shared_ptr<MemorySynchronizer> synchronizer(
        const std::string& entity = "history",
        com::kurno::sync::platform::HttpTimeouts timeouts = LocalSyncServer::shortTimeouts(),
        std::shared_ptr<com::kurno::sync::encryption::SyncItemEncrypter> encrypter = nullptr) {
        auto api = std::make_shared<com::kurno::sync::data::api::ProfileApiClient>(
            server.client(timeouts), profile,
            std::make_shared<com::kurno::sync::data::api::EndpointUrlProviderImpl>(server.baseUrl()));
        return std::make_shared<MemorySynchronizer>(api, entity, std::move(encrypter));
    }

    // Appends count server items with uuids s0, s1, … and a JSON payload carrying the index. For
    // example, count 3 gives s0 to s2 with payloads {"n":0} to {"n":2}.
    void seed(int count, const std::string& entity = "history") {
        std::vector<WireItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back({"s" + std::to_string(i), entity, "{\"n\":" + std::to_string(i) + "}"});
        server.state().appendItems(LocalSyncServer::kProfileId, items);
    }

    // Client-side items with uuids c0, c1, …, meant for clientItems so that the run pushes them.
    static std::vector<SyncItem> clientItems(int count, const std::string& entity = "history") {
        std::vector<SyncItem> items;
        for (int i = 0; i < count; ++i)
            items.emplace_back("c" + std::to_string(i), entity, "{\"c\":" + std::to_string(i) + "}");
        return items;
    }

    // Checks the three marks a completed run leaves: an offset store, a clean-up and a state
    // update. A failed run must leave none of them.
    static void expectNothingStored(const MemorySynchronizer& run) {
        EXPECT_FALSE(run.offsetStored);
        EXPECT_EQ(run.cleanUps, 0);
        EXPECT_EQ(run.stateUpdates, 0);
    }

    // Clamps count to the messages there are, so a short log yields all of it instead of an
    // iterator before begin.
    std::vector<std::string> lastLines(size_t count) const {
        const auto messages = logger->messages();
        return {messages.end() - static_cast<std::ptrdiff_t>(std::min(count, messages.size())),
                messages.end()};
    }

    LocalSyncServer server;
    // Uses the profile id, token and device id the local server accepts, so requests pass its
    // checks.
    std::shared_ptr<kurno::testing::FakeProfileInfoProvider> profile =
        std::make_shared<kurno::testing::FakeProfileInfoProvider>(
            LocalSyncServer::kProfileId, LocalSyncServer::kToken, LocalSyncServer::kDeviceId);
    std::shared_ptr<kurno::testing::RecordingLogger> logger =
        std::make_shared<kurno::testing::RecordingLogger>();
};

TEST_F(EntitySynchronizerTest, ARunPullsMergesPushesAndStoresTheOffsetWithItsLogLines) {
    seed(2);
    auto run = synchronizer();
    run->clientItems = {SyncItem("c1", "history", "{\"url\":\"x\"}")};

    ASSERT_TRUE(run->performSync());

    EXPECT_THAT(
        logger->messages(),
        ElementsAre("Starting synchronization for entity = history...", "Pulling data from the server...",
                    "Getting data from a client...", "Merging...", "Applying changes on a client...",
                    "Pushing data to the server...", "New offset for history is [g0p3].", "Cleaning up....",
                    "Synchronization completed!"));
    // The stored offset comes from the push answer, not from the pull. The push itself carried the
    // pulled offset, as the push body below shows.
    EXPECT_EQ(run->storedOffset, "g0p3");
    EXPECT_EQ(run->cleanUps, 1);
    EXPECT_EQ(run->stateUpdates, 1);
    // The first pull of an entity with no stored offset and no public key sends both as empty
    // strings.
    EXPECT_THAT(
        server.journal().bodies(kPull),
        ElementsAre(
            "{\"os\":\"linux\",\"sdk_version_code\":1,\"profile_id\":4242,\"token\":\"token-Secret-7f3a\","
            "\"device_id\":\"device-A\",\"entity\":\"history\",\"offset\":\"\",\"pubkey\":\"\"}"));
    // Without keys the push has no "pubkey" member at all.
    EXPECT_THAT(
        server.journal().bodies(kPush),
        ElementsAre(
            "{\"os\":\"linux\",\"sdk_version_code\":1,\"profile_id\":4242,\"token\":\"token-Secret-7f3a\","
            "\"device_id\":\"device-A\",\"entity\":\"history\",\"offset\":\"g0p2\",\"request\":"
            "[{\"uuid\":\"c1\",\"entity\":\"history\",\"payload\":\"{\\\"url\\\":\\\"x\\\"}\","
            "\"is_deleted\":false}]}"));
}

TEST_F(EntitySynchronizerTest, NoLogLineCarriesTheTokenOrAPayload) {
    seed(3);
    logger->setShouldPrintLogs(true);
    auto run = synchronizer();
    run->clientItems = {SyncItem("c1", "history", "payload-Secret-91c2")};
    // Collects what the logger prints, since setShouldPrintLogs makes it print as well as record.
    kurno::testing::StdoutCapture printed;

    ASSERT_TRUE(run->performSync());
    // A failing run logs more: the server refuses the second push.
    server.faults().add(kPush, 2, Fault::errorCode(500, "BOOM"));
    EXPECT_FALSE(run->performSync());

    const std::string& out = printed.text();
    // Neither the token, a client payload nor a seeded server payload may appear, whether in
    // recorded messages or on stdout.
    for (const std::string& secret : {std::string(LocalSyncServer::kToken),
                                      std::string("payload-Secret-91c2"), std::string("{\"n\":1}")}) {
        EXPECT_FALSE(logger->anyMessageContains(secret)) << secret;
        EXPECT_EQ(out.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(out.find("Push failed for"), std::string::npos);
}

class PagedEntitySynchronizerTest : public EntitySynchronizerTest {
protected:
    // With a page size of 2, five seeded items come back as pages of 2, 2 and 1, so three pulls.
    PagedEntitySynchronizerTest() : EntitySynchronizerTest(2) {}
};

TEST_F(PagedEntitySynchronizerTest, PullsEveryPageWithThePreviousOffsetAndMergesThemInOrder) {
    seed(5);
    auto run = synchronizer();

    ASSERT_TRUE(run->performSync());

    const auto pulls = server.journal().bodies(kPull);
    ASSERT_EQ(pulls.size(), 3u);
    EXPECT_NE(pulls[0].find("\"offset\":\"\""), std::string::npos);
    // Each pull after the first sends the offset the previous page returned.
    EXPECT_NE(pulls[1].find("\"offset\":\"g0p2\""), std::string::npos);
    EXPECT_NE(pulls[2].find("\"offset\":\"g0p4\""), std::string::npos);
    std::vector<std::string> uuids;
    for (const auto& item : run->mergedServerItems)
        uuids.push_back(item.uuid());
    EXPECT_THAT(uuids, ElementsAre("s0", "s1", "s2", "s3", "s4"));
    // Nothing to push: no push request, and the pulled offset is stored.
    EXPECT_TRUE(server.journal().bodies(kPush).empty());
    // With nothing to push, the offset of the last pulled page is stored and clean-up still runs.
    EXPECT_EQ(run->storedOffset, "g0p5");
    EXPECT_EQ(run->cleanUps, 1);
}

// A run keeps one connection for all its requests (one TLS handshake, however many pages and
// windows), and closes it at its end: the next run opens its own.
TEST_F(PagedEntitySynchronizerTest, EveryRequestOfARunGoesOverOneConnection) {
    seed(5);
    auto first = synchronizer();
    first->clientItems = clientItems(2);
    ASSERT_TRUE(first->performSync());
    // Counts the journal entries before the second run, so the journal can be split by run.
    const size_t firstRunRequests = server.journal().entries().size();
    ASSERT_TRUE(synchronizer()->performSync());

    const auto entries = server.journal().entries();
    // The 5 items at 2 per page take 3 pulls, and the 2 client items fit in one push window.
    ASSERT_EQ(firstRunRequests, 4u);  // three pages pulled, one window pushed
    ASSERT_GT(entries.size(), firstRunRequests);
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool ofFirstRun = i < firstRunRequests;
        // Within a run, each request shares the first request's remote port. The second run's port
        // differs from the first run's, which shows it opened a new connection.
        EXPECT_EQ(entries[i].remotePort == entries[0].remotePort, ofFirstRun) << i;
        EXPECT_EQ(entries[i].remotePort, entries[ofFirstRun ? 0 : firstRunRequests].remotePort) << i;
    }
}

// A run stops at the page limit: exactly the limit's pages complete, one page more fails.
TEST_F(PagedEntitySynchronizerTest, APullThatPassesThePageLimitFailsWithTheOffsetItHad) {
    // With a page size of 2 and a limit of 5 pages, 10 items fit in exactly 5 pages and complete.
    // 11 items need a sixth page, so that run fails after its fifth pull.
    const struct {
        int items;
        const char* entity;
        bool completes;
    } cases[] = {{10, "history", true}, {11, "tab", false}};
    for (const auto& each : cases) {
        // The journal and log are cleared per case, so the counts and last lines cover only that
        // run. The second case uses another entity, so the first case's items don't count.
        server.journal().clear();
        logger->clear();
        seed(each.items, each.entity);
        auto run = synchronizer(each.entity);
        run->setPullPageLimit(5);

        EXPECT_EQ(run->performSync(), each.completes) << each.items;

        EXPECT_EQ(server.journal().bodies(kPull).size(), 5u) << each.items;
        if (each.completes) continue;
        expectNothingStored(*run);
        EXPECT_EQ(lastLines(2),
                  (std::vector<std::string>{"Pull reached the limit of 5 pages for " + run->toString() + ".",
                                            "Pull failed for " + run->toString() + "."}));
    }
}

TEST_F(EntitySynchronizerTest, PushesTenThousandAndOneItemsAsTwoWindows) {
    server.journal().clear();
    auto run = synchronizer();
    // Of the 10001 items, the first window takes 10000 (c0 to c9999). The second window starts at
    // c10000 and carries the offset the first push returned.
    run->clientItems = clientItems(10001);

    ASSERT_TRUE(run->performSync());

    const auto pushes = server.journal().bodies(kPush);
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_NE(pushes[0].find("\"offset\":\"g0p0\""), std::string::npos);
    EXPECT_NE(pushes[1].find("\"offset\":\"g0p10000\",\"request\":[{\"uuid\":\"c10000\""), std::string::npos);
    EXPECT_EQ(server.state().items(LocalSyncServer::kProfileId, "history").size(), 10001u);
    EXPECT_EQ(run->storedOffset, "g0p10001");
    const auto messages = logger->messages();
    // Each window logs its own "New offset" line, so there are two.
    EXPECT_EQ(std::count_if(
                  messages.begin(), messages.end(),
                  [](const std::string& line) { return line.starts_with("New offset for history is ["); }),
              2);
}

TEST_F(EntitySynchronizerTest, AConflictInTheSecondWindowKeepsTheFirstOnTheServerAndStoresNothing) {
    // Call 2 on the push path is the second window of the same run.
    server.faults().add(kPush, 2, Fault::errorCode(409, "CONFLICT"));
    auto run = synchronizer();
    run->clientItems = clientItems(10001);

    EXPECT_FALSE(run->performSync());

    // The first window's 10000 items stay on the server. Nothing is stored locally, because the
    // run as a whole failed.
    EXPECT_EQ(server.state().items(LocalSyncServer::kProfileId, "history").size(), 10000u);
    expectNothingStored(*run);
    EXPECT_EQ(logger->messages().back(), "Synchronization conflict occurred for " + run->toString() + ".");
}

TEST_F(EntitySynchronizerTest, AClientThatRefusesTheActionsEndsTheRunBeforeThePush) {
    auto run = synchronizer();
    run->clientItems = clientItems(1);
    run->clientAccepts = false;

    EXPECT_FALSE(run->performSync());

    EXPECT_TRUE(server.journal().bodies(kPush).empty());
    expectNothingStored(*run);
    // A refused client is logged at ERROR level, unlike the refusals below that throw.
    EXPECT_EQ(logger->events().back().level, com::kurno::sync::client::LogLevel::ERROR);
    EXPECT_EQ(logger->messages().back(), "Changes are not applied for " + run->toString() +
                                             ". Client returned [false] for performSyncActions() call.");
}

TEST_F(EntitySynchronizerTest, ServerRefusalsOfThePullLeaveTheRun) {
    const auto runWith = [this](int code) {
        server.faults().clear();
        // kEveryCall makes each pull fail with the given code.
        server.faults().add(kPull, FaultScript::kEveryCall, Fault::errorCode(code, "REFUSED"));
        auto run = synchronizer();
        run->clientItems = clientItems(1);
        logger->clear();
        // The catch block checks side effects and then rethrows, so EXPECT_THROW still sees the
        // type. A pull 409 maps to InvalidOffsetException, 403 to InvalidEncryptionKeyException
        // and 404 to EncryptionKeyDeletedException.
        try {
            run->performSync();
        } catch (...) {
            expectNothingStored(*run);
            EXPECT_TRUE(server.journal().bodies(kPush).empty());
            // The run itself logs no warning for these.
            for (const auto& event : logger->events()) {
                EXPECT_EQ(event.level, com::kurno::sync::client::LogLevel::INFO);
            }
            throw;
        }
    };
    EXPECT_THROW(runWith(409), EntitySynchronizerBase::InvalidOffsetException);
    EXPECT_THROW(runWith(403), EntitySynchronizerBase::InvalidEncryptionKeyException);
    EXPECT_THROW(runWith(404), EntitySynchronizerBase::EncryptionKeyDeletedException);
}

TEST_F(EntitySynchronizerTest, ServerRefusalsOfThePushLeaveTheRun) {
    const auto runWith = [this](int code) {
        server.faults().clear();
        server.faults().add(kPush, FaultScript::kEveryCall, Fault::errorCode(code, "REFUSED"));
        auto run = synchronizer();
        run->clientItems = clientItems(1);
        try {
            run->performSync();
        } catch (...) {
            expectNothingStored(*run);
            throw;
        }
    };
    // Only 403 and 404 throw on the push. A push 409 ends the run with false, as the PushConflict
    // case of the failure table shows.
    EXPECT_THROW(runWith(403), EntitySynchronizerBase::InvalidEncryptionKeyException);
    EXPECT_THROW(runWith(404), EntitySynchronizerBase::EncryptionKeyDeletedException);
}

// One failure case: the path to break, the fault to inject there, and the expected start of the
// last log line.
struct FailedRun {
    const char* name;
    const std::string* path;
    Fault fault;
    std::string lastLine;  // with {run} standing for the synchronizer's text form
};

// Names a parameter in gtest output by its case name instead of a byte dump.
void PrintTo(const FailedRun& failed, std::ostream* out) {
    *out << failed.name;
}

class EntitySynchronizerFailureTest : public EntitySynchronizerTest,
                                      public ::testing::WithParamInterface<FailedRun> {};

TEST_P(EntitySynchronizerFailureTest, EndsInFalseWithNothingStored) {
    const FailedRun& failed = GetParam();
    server.faults().add(*failed.path, FaultScript::kEveryCall, failed.fault);
    seed(3);
    // The stall timeouts decide when the requests of the delayed faults give up.
    auto run = synchronizer("history", LocalSyncServer::stallTimeouts());
    run->clientItems = clientItems(2);

    EXPECT_FALSE(run->performSync());

    expectNothingStored(*run);
    std::string expected = failed.lastLine;
    // 5 is the length of "{run}", which is swapped for the run's text form.
    expected.replace(expected.find("{run}"), 5, run->toString());
    const std::string last = logger->messages().back();
    // Only the expected length is compared, because the tail of some lines, such as curl's error
    // text, varies.
    EXPECT_EQ(last.substr(0, std::min(last.size(), expected.size())), expected);
    // Compares addresses, so only cases built with &kPull take this branch. A failed pull must
    // never reach the push.
    if (failed.path == &kPull) {
        EXPECT_TRUE(server.journal().bodies(kPush).empty());
    }
}

// Common start of push failures raised as the synchronizer's IOException. Each case appends its
// own cause.
const std::string kPushIo =
    "Push failed for {run}: [com.kurno.sync.synchronization.EntitySynchronizer.IOException: ";

// Every pull failure ends with the same line, while each push failure names its cause. A push 409
// is logged as a conflict instead.
INSTANTIATE_TEST_SUITE_P(
    Faults, EntitySynchronizerFailureTest,
    ::testing::Values(
        FailedRun{"PullErrorCode", &kPull, Fault::errorCode(500, "BOOM"), "Pull failed for {run}."},
        FailedRun{"PullHttpErrorWithoutJson", &kPull, Fault::httpStatus(502, "Bad Gateway"),
                  "Pull failed for {run}."},
        FailedRun{"PullMalformedJson", &kPull, Fault::rawReply("{\"response\":[}"), "Pull failed for {run}."},
        FailedRun{"PullTruncatedJson", &kPull, Fault::truncatedReply(40), "Pull failed for {run}."},
        FailedRun{"PullWrongShape", &kPull, Fault::rawReply("{\"has_more\":null}"), "Pull failed for {run}."},
        FailedRun{"PullDroppedConnection", &kPull, Fault::dropConnection(), "Pull failed for {run}."},
        FailedRun{"PullStalled", &kPull, Fault::delayed(std::chrono::seconds(30)), "Pull failed for {run}."},
        FailedRun{"PullEndlessHasMore", &kPull, Fault::endlessHasMore(), "Pull failed for {run}."},
        FailedRun{"PushConflict", &kPush, Fault::errorCode(409, "CONFLICT"),
                  "Synchronization conflict occurred for {run}."},
        FailedRun{"PushErrorCode", &kPush, Fault::errorCode(500, "BOOM"),
                  kPushIo + "Push response has error: [SyncError(code=500, name=BOOM)]]."},
        FailedRun{"PushHttpErrorWithoutJson", &kPush, Fault::httpStatus(503, "Unavailable"),
                  kPushIo + "Cannot parse push response. See logs for details.]."},
        FailedRun{"PushMalformedJson", &kPush, Fault::rawReply("{\"error\":null,"),
                  kPushIo + "Cannot parse push response. See logs for details.]."},
        FailedRun{"PushTruncatedJson", &kPush, Fault::truncatedReply(10),
                  kPushIo + "Cannot parse push response. See logs for details.]."},
        FailedRun{"PushWithoutOffset", &kPush, Fault::rawReply("{\"error\":null}"),
                  kPushIo + "Cannot parse push response. See logs for details.]."},
        FailedRun{"PushDroppedConnection", &kPush, Fault::dropConnection(),
                  kPushIo + "Push response error: [HttpError(code=-1, message=curl_easy_perform() failed: "},
        FailedRun{"PushStalled", &kPush, Fault::delayed(std::chrono::seconds(30)),
                  kPushIo + "Push response error: [HttpError(code=-1, message=curl_easy_perform() failed: "}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(EntitySynchronizerTest, ANullOffsetAndAnEmptyKeyTravelAsTheProtocolSays) {
    // The last page has no items and no offset; an enciphered entity has an empty public key.
    server.faults().add(kPull, 1,
                        Fault::rawReply(R"({"response":null,"error":null,"offset":null,"has_more":false})"));
    auto run = synchronizer("password");
    run->publicKey = "";
    run->privateKey = "private";
    run->clientItems = {SyncItem("p1", "password", "clear")};

    ASSERT_TRUE(run->performSync());

    // An absent stored offset goes into the pull as an empty string, and so does an empty public
    // key.
    EXPECT_THAT(server.journal().bodies(kPull),
                ElementsAre(::testing::EndsWith(R"("offset":"","pubkey":""})")));
    // The null offset of the last page travels on in the push as JSON null, not as an empty
    // string. The public key is sent even though it is empty.
    EXPECT_THAT(server.journal().bodies(kPush),
                ElementsAre(::testing::HasSubstr(
                    R"("entity":"password","offset":null,"pubkey":"","request":[)"
                    R"({"uuid":"p1","entity":"password","payload":"clear","is_deleted":false}]})")));
    EXPECT_EQ(run->storedOffset, "g0p1");
}

// A server whose pages lead back to an offset the run has already pulled would be asked forever.
TEST_F(EntitySynchronizerTest, APullThatReturnsToAnOffsetOfThisRunFailsWithTheOffsetItHad) {
    // Builds a raw page with no items at the given offset that still has more.
    const auto page = [](const std::string& offset) {
        return Fault::rawReply(R"({"response":[],"error":null,"offset":")" + offset +
                               R"(","has_more":true})");
    };
    server.faults().add(kPull, 1, page("A"));
    server.faults().add(kPull, 2, page("B"));
    // The third answer returns to A, an offset this run has already pulled.
    server.faults().add(kPull, 3, page("A"));
    auto run = synchronizer();
    run->storedOffset = "start";
    run->clientItems = clientItems(1);

    EXPECT_FALSE(run->performSync());

    const auto pulls = server.journal().bodies(kPull);
    ASSERT_EQ(pulls.size(), 3u);
    // The third pull went out with B: the repeat is caught on the answer, after the request has
    // been made.
    EXPECT_THAT(pulls[2], ::testing::HasSubstr(R"("offset":"B")"));
    EXPECT_TRUE(server.journal().bodies(kPush).empty());
    expectNothingStored(*run);
    // setCurrentOffset was never called, so the offset set before the run remains.
    EXPECT_EQ(run->storedOffset, "start");
    EXPECT_EQ(lastLines(2),
              (std::vector<std::string>{
                  "Pull went back to an offset already pulled in this run for " + run->toString() + ".",
                  "Pull failed for " + run->toString() + "."}));
}

// Items that may not act in this run never reach the merge, whatever their deleted flag: one of
// another entity, known or not, and one whose payload names another id than the one it travels
// under. The run goes on with the rest, and the warnings show no payload.
TEST_F(EntitySynchronizerTest, PulledItemsOfAnotherEntityOrNamingAnotherIdNeverReachTheMerge) {
    const std::string entry =
        R"({"uuid":"h2","title":"Secret-title-5e1","url":"https://h.example/","createdAtMs":1})";
    const std::string own = R"({"uuid":"h1","title":"T","url":"https://h.example/","createdAtMs":1})";
    // Adds these to the first page. Four items belong to another entity and two travel as h3 while
    // their payload names h2; all six are skipped. Two items pass: own names h1, its own uuid, and
    // h4's payload names no uuid at all.
    server.faults().add(kPull, 1,
                        Fault::extraItems({{"h1", "zzz", "", true},
                                           {"h1", "password", "", true},
                                           {"z1", "zzz", entry, false},
                                           {"h3", "history", entry, false},
                                           {"h3", "history", entry, true},
                                           {"h1", "history", own, false},
                                           {"h4", "history", "{\"unreadable\":1}", false}}));
    auto run = synchronizer();

    ASSERT_TRUE(run->performSync());

    EXPECT_THAT(run->mergedServerItems,
                ElementsAre(SyncItem("h1", "history", own), SyncItem("h4", "history", "{\"unreadable\":1}")));
    const std::string ofRun = " for " + run->toString() + ", uuid = [";
    std::vector<std::string> warnings;
    for (const auto& event : logger->events())
        if (event.level == com::kurno::sync::client::LogLevel::WARNING) warnings.push_back(event.message);
    // One warning per skipped item, in page order, each naming only the uuid.
    EXPECT_THAT(warnings,
                ElementsAre("Skipping a pulled item of another entity" + ofRun + "h1].",
                            "Skipping a pulled item of another entity" + ofRun + "h1].",
                            "Skipping a pulled item of another entity" + ofRun + "z1].",
                            "Skipping a pulled item whose payload names another id" + ofRun + "h3].",
                            "Skipping a pulled item whose payload names another id" + ofRun + "h3]."));
    // The title inside a skipped payload never reaches the log.
    EXPECT_FALSE(logger->anyMessageContains("Secret-title-5e1"));
    EXPECT_EQ(run->storedOffset, "g0p0");
}

// Pages that bring nothing of the run's entity but still have more: ten in a row are borne, the
// eleventh ends the pull as failed, keeping the offset the run had.
TEST_F(EntitySynchronizerTest, APullStopsAfterTenPagesInARowWithNothingOfItsEntity) {
    const struct {
        int emptyPages;
        bool completes;
    } cases[] = {{10, true}, {11, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.emptyPages);
        server.faults().clear();
        // Fault scripts count calls on a path across the whole test, so this case numbers its
        // pages after the calls already made.
        const int before = server.faults().calls(kPull);
        // An empty list, no list, or only an item of another entity: nothing for this run.
        const std::string emptyResponses[] = {
            "[]", "null", R"([{"uuid":"z","entity":"zzz","payload":"","is_deleted":true}])"};
        for (int page = 1; page <= each.emptyPages; ++page) {
            server.faults().add(kPull, before + page,
                                Fault::rawReply(R"({"response":)" + emptyResponses[page % 3] +
                                                R"(,"error":null,"offset":"e)" + std::to_string(page) +
                                                R"(","has_more":true})"));
        }
        // This page brings one history item and ends the pull. In the failing case it is never
        // asked for.
        server.faults().add(
            kPull, before + each.emptyPages + 1,
            Fault::rawReply(
                R"({"response":[{"uuid":"s","entity":"history","payload":"{}","is_deleted":false}],)"
                R"("error":null,"offset":"end","has_more":false})"));
        server.journal().clear();
        logger->clear();
        auto run = synchronizer();

        EXPECT_EQ(run->performSync(), each.completes);

        EXPECT_EQ(server.journal().bodies(kPull).size(), 11u);
        if (each.completes) {
            EXPECT_THAT(run->mergedServerItems, ElementsAre(SyncItem("s", "history", "{}")));
            EXPECT_EQ(run->storedOffset, "end");
            continue;
        }
        expectNothingStored(*run);
        EXPECT_EQ(lastLines(2), (std::vector<std::string>{
                                    "Pull got 11 pages in a row without items that still had more for " +
                                        run->toString() + ".",
                                    "Pull failed for " + run->toString() + "."}));
    }
}

// A server that answers every pull with an empty page at a new offset that still has more is
// left after eleven requests, long before the page limit.
TEST_F(EntitySynchronizerTest, AServerThatKeepsAnsweringEmptyPagesAtNewOffsetsIsLeftAfterElevenPages) {
    // Answers each pull with no items, a new offset and more to come.
    server.faults().add(kPull, FaultScript::kEveryCall, Fault::emptyPages());
    auto run = synchronizer();
    // A page limit of 50 shows that the empty-page rule, not the page limit, ends the run.
    run->setPullPageLimit(50);
    run->storedOffset = "start";
    run->clientItems = clientItems(1);

    EXPECT_FALSE(run->performSync());

    const auto pulls = server.journal().bodies(kPull);
    ASSERT_EQ(pulls.size(), 11u);
    // The eleventh pull carries the offset the tenth empty page returned, unlike any earlier one,
    // so the repeated-offset check isn't what stops the run.
    EXPECT_THAT(pulls[10], ::testing::HasSubstr(R"("offset":"start++++++++++")"));
    EXPECT_TRUE(server.journal().bodies(kPush).empty());
    expectNothingStored(*run);
    EXPECT_EQ(run->storedOffset, "start");
    EXPECT_EQ(lastLines(2),
              (std::vector<std::string>{
                  "Pull got 11 pages in a row without items that still had more for " + run->toString() + ".",
                  "Pull failed for " + run->toString() + "."}));
}

// A server that keeps answering full pages at new offsets would have the run hold ever more
// items: past its limit of bytes held, long before the page limit, the run fails and keeps the
// offset it had.
TEST_F(EntitySynchronizerTest, AServerThatKeepsSendingFullPagesIsLeftAtTheLimitOfBytesHeld) {
    std::vector<WireItem> page;
    // Ten history items per page, each with a payload of about a thousand bytes.
    for (int i = 0; i < 10; ++i)
        page.push_back({"e" + std::to_string(i), "history", "{\"p\":\"" + std::string(997, 'x') + "\"}"});
    server.faults().add(kPull, FaultScript::kEveryCall, Fault::endlessPages(page));
    auto run = synchronizer();
    // Two pages hold 20,200 bytes, under 25000. The third brings the total to 30,300 and passes
    // the limit, so the run stops after three pulls.
    run->setPulledBytesLimit(25000);  // a page holds 10,100 bytes of uuids and payloads
    run->storedOffset = "start";
    run->clientItems = clientItems(1);

    EXPECT_FALSE(run->performSync());

    EXPECT_EQ(server.journal().bodies(kPull).size(), 3u);
    EXPECT_TRUE(server.journal().bodies(kPush).empty());
    expectNothingStored(*run);
    EXPECT_EQ(run->storedOffset, "start");
    EXPECT_EQ(lastLines(2), (std::vector<std::string>{
                                "Pull passed the limit of 25000 bytes held for " + run->toString() + ".",
                                "Pull failed for " + run->toString() + "."}));
}

TEST_F(EntitySynchronizerTest, ANullLastOffsetIsStoredAsAbsentWhenNothingIsPushed) {
    // A first page with no items, a null offset and no has_more member at all.
    server.faults().add(kPull, 1, Fault::rawReply(R"({"response":[],"offset":null})"));
    auto run = synchronizer();
    // Preset, so the test shows that the store replaced it.
    run->storedOffset = "g0p0";

    ASSERT_TRUE(run->performSync());

    // offsetStored is true while storedOffset is empty: the run stored the null offset as absent
    // instead of skipping the store.
    EXPECT_TRUE(run->offsetStored);
    EXPECT_EQ(run->storedOffset, std::nullopt);
}

TEST_F(EntitySynchronizerTest, InvalidUtf8InAReplyIsReplacedAndTheRunCompletes) {
    // The uuid ends in byte 0xFF and the payload in a lone lead byte 0xC3, and neither is valid
    // UTF-8.
    server.faults().add(
        kPull, 1,
        Fault::rawReply("{\"response\":[{\"uuid\":\"u\xff\",\"entity\":\"history\",\"payload\":\"p\xc3\","
                        "\"is_deleted\":false}],\"error\":null,\"offset\":\"g0p0\",\"has_more\":false}"));
    auto run = synchronizer();

    ASSERT_TRUE(run->performSync());

    ASSERT_EQ(run->mergedServerItems.size(), 1u);
    // Each invalid sequence becomes U+FFFD, whose UTF-8 bytes are EF BF BD.
    EXPECT_EQ(run->mergedServerItems[0].uuid(), "u\xEF\xBF\xBD");
    EXPECT_EQ(run->mergedServerItems[0].payload(), "p\xEF\xBF\xBD");
    EXPECT_EQ(run->storedOffset, "g0p0");
}

TEST_F(EntitySynchronizerTest, EncipheredItemsTravelAsCipherTextAndAreDecipheredOnPull) {
    kurno::testing::cipher::TestCipherContext cipher;
    // Wires PlatformEncrypter to the test cipher's C callbacks, each given the same cipher
    // context.
    auto platform = std::make_shared<com::kurno::sync::platform::PlatformEncrypter>(
        kurno_test_cipher_encrypt, &cipher, kurno_test_cipher_decrypt, &cipher,
        kurno_test_cipher_generate_public_key, &cipher, kurno_test_cipher_read_string,
        kurno_test_cipher_free_string);
    auto encrypter = std::make_shared<com::kurno::sync::encryption::SyncItemEncrypterImpl>(platform);
    const std::string privateKey = "4242abandonabilityable";
    const std::string publicKey = platform->generatePublicKey(privateKey);
    // The server now holds this public key for the profile, so pushes that carry it are accepted.
    server.state().setEncryptionKey(LocalSyncServer::kProfileId, publicKey);

    auto writer = synchronizer("password", LocalSyncServer::shortTimeouts(), encrypter);
    writer->privateKey = privateKey;
    writer->publicKey = publicKey;
    // The second item is a deletion with an empty payload.
    writer->clientItems = {SyncItem("p1", "password", "{\"password\":\"hunter2\"}"),
                           SyncItem("p2", "password", "", true)};
    ASSERT_TRUE(writer->performSync());

    const auto stored = server.state().items(LocalSyncServer::kProfileId, "password");
    ASSERT_EQ(stored.size(), 2u);
    // The stored payload is cipher text, not the clear password.
    EXPECT_EQ(stored[0].payload.find("hunter2"), std::string::npos);
    EXPECT_EQ(stored[1].payload, "");  // deletions carry no payload to encipher
    // The push carries the entity's public key just before the request list.
    EXPECT_NE(server.journal().bodies(kPush)[0].find("\"pubkey\":\"" + publicKey + "\",\"request\""),
              std::string::npos);

    // A second synchronizer with the same keys and no client items pulls both items and deciphers
    // them.
    auto reader = synchronizer("password", LocalSyncServer::shortTimeouts(), encrypter);
    reader->privateKey = privateKey;
    reader->publicKey = publicKey;
    ASSERT_TRUE(reader->performSync());
    ASSERT_EQ(reader->mergedServerItems.size(), 2u);
    EXPECT_EQ(reader->mergedServerItems[0], SyncItem("p1", "password", "{\"password\":\"hunter2\"}"));
    // Checks that the test cipher reports no live results once both runs are over.
    EXPECT_EQ(kurno::testing::cipher::liveResults(), 0);
}

TEST_F(EntitySynchronizerTest, AnEncipheredEntityWithoutAKeyIsRefusedByTheServer) {
    // The server has a key for the profile but this synchronizer has none, so the run throws
    // instead of returning false.
    server.state().setEncryptionKey(LocalSyncServer::kProfileId, "some-key");
    EXPECT_THROW(synchronizer("password")->performSync(),
                 EntitySynchronizerBase::InvalidEncryptionKeyException);
}

}  // namespace
