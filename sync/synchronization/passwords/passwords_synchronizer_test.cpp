/*
 * Drives PasswordsSynchronizer end to end against a local sync server through PasswordsDevice,
 * which pairs a host's passwords with the repositories, clock and action performer of one device.
 * Each test seeds the server's log and the host, runs sync() once or more, then checks the host's
 * passwords, the server's log, the stored snapshot, the deletion queue, the offset and the sync
 * time. CutPasswordsRunTest and its parameterized subclasses make a push fail or reset stored
 * state between runs, then check that later runs still delete what the user deleted.
 * EncipheredPasswordsTest gives devices both keys and searches the log, the request journal, the
 * logger and both output streams for secrets.
 */
#include "sync/synchronization/passwords/passwords_synchronizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/encryption/sync_item_encrypter.h"
#include "sync/platform/endpoint_url_provider.h"
#include "sync/store/db/database.h"
#include "sync/store/store_test_support.h"
#include "sync/synchronization/passwords/passwords_data_manager.h"
#include "sync/synchronization/passwords/passwords_test_support.h"
#include "testing/cipher/test_cipher.h"
#include "testing/host/applying_actions_performer.h"
#include "testing/host/fake_profile_info_provider.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/host/recording_logger.h"
#include "testing/server/fault_script.h"
#include "testing/server/local_sync_server.h"
#include "testing/server/server_protocol.h"
#include "testing/stdout_capture.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using ::kurno::testing::server::LocalSyncServer;
using ::kurno::testing::server::WireItem;
using sync::data::entity::Password;
using sync::data::repository::internal::OffsetRepository;
using sync::data::repository::internal::SdkSettingsRepository;
using sync::data::repository::passwords::PasswordsRepository;
using sync::data::synchronization::SyncItem;
using ::testing::ElementsAre;
using testing::kClock;
using testing::PasswordsDevice;
using ::testing::UnorderedElementsAre;

class PasswordsSynchronizerTest : public ::testing::Test {
protected:
    // The recording logger is the client logger only for the length of one test, so the enciphered
    // test can search every message its runs logged.
    void SetUp() override { client::setLogger(logger); }
    void TearDown() override { client::setLogger(nullptr); }

    // Each password becomes a live "password" entry whose payload is its JSON, appended in the
    // vector's order to the log of the one test profile.
    void seedServer(const std::vector<Password>& passwords) {
        std::vector<WireItem> items;
        for (const Password& password : passwords)
            items.push_back({password.uuid(), "password", sync::data::adapter::toJsonString(password)});
        server.state().appendItems(LocalSyncServer::kProfileId, items);
    }

    // The whole "password" log in log order, deletions included: tests count its entries and read
    // back() as the latest.
    std::vector<WireItem> serverItems() {
        return server.state().items(LocalSyncServer::kProfileId, "password");
    }

    LocalSyncServer server;
    std::shared_ptr<::kurno::testing::RecordingLogger> logger =
        std::make_shared<::kurno::testing::RecordingLogger>();
};

// No snapshot and no offset yet: the server's s1 must reach the host, the host's two must be
// pushed, and appliedCalls of 1 shows the host got one batch of actions.
TEST_F(PasswordsSynchronizerTest, AFirstSyncMergesBothSidesAndStoresTheRunsState) {
    const Password onHost("h1", "shop.example", "me", "host-secret", 10);
    const Password urlOnHost("h2", "https://bank.example/login?next=https://evil.example/", "me",
                             "bank-secret", 10);
    const Password onServer("s1", "mail.example", "me", "server-secret", 20);
    seedServer({onServer});
    PasswordsDevice device(server, "device-A");
    device.hostData->passwords = {onHost, urlOnHost};

    ASSERT_TRUE(device.sync());

    // h2 comes back with host "bank.example" only, the path and query dropped; it replaces the
    // host's original entry and is also what was pushed.
    const Password bank("h2", "bank.example", "me", "bank-secret", 10);
    EXPECT_THAT(device.hostData->passwords, ElementsAre(onHost, bank, onServer));
    std::vector<std::string> pushed;
    for (const WireItem& item : serverItems())
        pushed.push_back(item.payload);
    // Log order: the seeded s1 first, then the two pushed entries in the host's order.
    EXPECT_THAT(pushed, ElementsAre(sync::data::adapter::toJsonString(onServer),
                                    sync::data::adapter::toJsonString(onHost),
                                    sync::data::adapter::toJsonString(bank)));
    EXPECT_THAT(device.snapshotUuids(), UnorderedElementsAre("h1", "h2", "s1"));
    // The stored offset is the server's head, so the next pull starts after this run's own pushed
    // entries.
    EXPECT_EQ(device.offsets->passwordsOffset(),
              server.state().headOffset(LocalSyncServer::kProfileId, "password"));
    EXPECT_EQ(device.settings->latestPasswordsSyncTimeMs(), kClock);
    EXPECT_EQ(device.performer->appliedCalls, 1);
}

TEST_F(PasswordsSynchronizerTest, ARunWithNothingNewOnlyStoresItsTime) {
    PasswordsDevice device(server, "device-A");
    device.hostData->passwords = {Password("h1", "shop.example", "me", "pw", 10)};
    ASSERT_TRUE(device.sync());
    // Clearing the recorded statements makes the count below cover the second run alone.
    device.statements.clear();
    device.now = kClock + 5000;

    ASSERT_TRUE(device.sync());

    // Nothing changed on either side, so the snapshot table gets no DELETE; the run stores only
    // its time, kClock + 5000.
    EXPECT_EQ(device.countStatements("DELETE", "SynchedPasswordEntity"), 0);
    EXPECT_THAT(device.snapshotUuids(), ElementsAre("h1"));
    EXPECT_EQ(device.settings->latestPasswordsSyncTimeMs(), kClock + 5000);
}

// A server password that the host already has, equal in every field, needs nothing applied and
// nothing pushed; it must still enter the snapshot, or deleting it later on the host would find
// no server copy to delete and the deletion would be lost.
TEST_F(PasswordsSynchronizerTest, APulledPasswordTheHostAlreadyHasEntersTheSnapshot) {
    PasswordsDevice device(server, "device-A");
    // A first run with an empty host stores an offset, so the later seed arrives as an ordinary
    // pull.
    ASSERT_TRUE(device.sync());
    const Password shared("p1", "shop.example", "me", "pw", 10);
    seedServer({shared});
    device.hostData->passwords = {shared};

    ASSERT_TRUE(device.sync());
    EXPECT_THAT(device.snapshotUuids(), ElementsAre("p1"));

    // The user's deletion is both removed from the host and queued, as the host would report it.
    device.hostData->passwords.clear();
    device.passwords->insertDeleted("p1");
    ASSERT_TRUE(device.sync());

    const auto items = serverItems();
    // Two entries: the seeded p1 and the pushed deletion; the queue and the snapshot end empty.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].uuid, "p1");
    EXPECT_TRUE(items[1].isDeleted);
    EXPECT_TRUE(device.passwords->getDeletedUuids().empty());
    EXPECT_TRUE(device.snapshotUuids().empty());
}

// One device deletes a password, another that had changed it pushes it again: a third device
// pulls both entries at once and must end with the password the server holds, not delete it.
TEST_F(PasswordsSynchronizerTest, APasswordDeletedAndPushedAgainInOnePullStaysOnTheHost) {
    const Password shared("p1", "shop.example", "me", "pw", 10);
    seedServer({shared});
    PasswordsDevice device(server, "device-A");
    device.hostData->passwords = {shared};
    ASSERT_TRUE(device.sync());
    const Password changed("p1", "shop.example", "me", "changed", kClock + 100);
    // The deletion (empty payload, isDeleted true) comes first in the log and the changed copy
    // after it, both past the device's offset.
    server.state().appendItems(
        LocalSyncServer::kProfileId,
        {{"p1", "password", "", true}, {"p1", "password", sync::data::adapter::toJsonString(changed)}});
    device.now = kClock + 5000;

    ASSERT_TRUE(device.sync());
    // A second run shows nothing is left to push: the log still holds only the seed, the deletion
    // and the changed copy.
    ASSERT_TRUE(device.sync());

    EXPECT_THAT(device.hostData->passwords, ElementsAre(changed));
    EXPECT_THAT(device.snapshotUuids(), ElementsAre("p1"));
    EXPECT_EQ(serverItems().size(), 3u);
}

TEST_F(PasswordsSynchronizerTest, PushedDeletionsLeaveTheQueueInChunksOfFiveHundred) {
    PasswordsDevice device(server, "device-A");
    std::vector<Password> known;
    // 1201 passwords: the first run pushes them all and stores them in the snapshot.
    for (int i = 0; i < 1201; ++i)
        known.emplace_back("p" + std::to_string(i), "site" + std::to_string(i) + ".example", "me", "pw", 10);
    device.hostData->passwords = known;
    ASSERT_TRUE(device.sync());

    device.hostData->passwords.clear();
    for (const Password& password : known)
        device.passwords->insertDeleted(password.uuid());
    device.statements.clear();
    device.now += 1000;
    ASSERT_TRUE(device.sync());

    // 1201 queued deletions leave the queue in three ranged DELETEs: 500 + 500 + 201.
    EXPECT_EQ(device.countStatements("DELETE FROM DeletedPasswordEntity\nWHERE rowid BETWEEN ", ""), 3);
    EXPECT_TRUE(device.passwords->getDeletedUuids().empty());
    const auto items = serverItems();
    // 1201 pushed passwords plus 1201 pushed deletions make 2402 entries; the last is a deletion.
    ASSERT_EQ(items.size(), 2402u);
    EXPECT_TRUE(items.back().isDeleted);
}

TEST_F(PasswordsSynchronizerTest, OnlyPasswordsWithFieldsOf8192CodeUnitsOrLessAreSynced) {
    PasswordsDevice device(server, "device-A");
    // "é" is one UTF-16 code unit in two bytes: the limit counts code units, not bytes.
    std::string longest;
    for (int i = 0; i < 8192; ++i)
        longest += "\xC3\xA9";
    // Only "fits" stays within the limit in every field; each of the other three has one field one
    // unit over, in login, host and password in turn.
    device.hostData->passwords = {Password("fits", "site.example", longest, "pw", 1),
                                  Password("login", "site.example", longest + "x", "pw", 1),
                                  Password("host", longest + "x", "me", "pw", 1),
                                  Password("password", "site.example", "me", longest + "x", 1)};

    ASSERT_TRUE(device.sync());

    const auto items = serverItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].uuid, "fits");
}

TEST_F(PasswordsSynchronizerTest, AFailedMergeLeavesTheRunAndStoresNothing) {
    PasswordsDevice device(server, "device-A");
    device.hostData->passwords = {Password("h1", "shop.example", "me", "pw", 10)};
    ASSERT_TRUE(device.sync());
    const auto offset = device.offsets->passwordsOffset();
    // A payload cut off before its closing brace, so the merge cannot read it.
    server.state().appendItems(LocalSyncServer::kProfileId,
                               {{"bad", "password", "{\"password\":\"hunter2\""}});
    device.passwords->insertDeleted("queued");
    device.now += 1000;

    // The exception leaves sync(): offset, sync time and queue must stay as the first run left
    // them, and appliedCalls still 1 shows nothing reached the host.
    EXPECT_THROW(device.sync(), merge::passwords::PasswordsMerger::PasswordMergerException);

    EXPECT_EQ(device.offsets->passwordsOffset(), offset);
    EXPECT_EQ(device.settings->latestPasswordsSyncTimeMs(), kClock);
    EXPECT_THAT(device.passwords->getDeletedUuids(), ElementsAre("queued"));
    EXPECT_EQ(device.performer->appliedCalls, 1);
}

TEST_F(PasswordsSynchronizerTest, AHostThatRefusesKeepsTheQueueTheSnapshotAndTheServerAsTheyWere) {
    PasswordsDevice device(server, "device-A");
    device.hostData->passwords = {Password("h1", "shop.example", "me", "pw", 10)};
    ASSERT_TRUE(device.sync());
    seedServer({Password("s1", "mail.example", "me", "pw", 20)});
    device.passwords->insertDeleted("h1");
    // The performer refuses every action, so sync() returns false.
    device.performer->refuseAll = true;

    EXPECT_FALSE(device.sync());

    // Still two entries, the pushed h1 and the seeded s1: the queued deletion was not pushed, and
    // queue and snapshot keep h1.
    EXPECT_EQ(serverItems().size(), 2u);
    EXPECT_THAT(device.passwords->getDeletedUuids(), ElementsAre("h1"));
    EXPECT_THAT(device.snapshotUuids(), ElementsAre("h1"));
}

// Runs cut short after the host applied what they pulled: the push fails, so neither the snapshot
// nor the sync time of the run is stored, yet a deletion made since must win.
class CutPasswordsRunTest : public PasswordsSynchronizerTest {
protected:
    // The fault is keyed to the push call after the ones already counted, so only the next push
    // fails.
    void failNextPush(const ::kurno::testing::server::Fault& fault) {
        const auto push = ::kurno::testing::server::kPushPath;
        server.faults().add(push, server.faults().calls(push) + 1, fault);
    }

    std::set<std::string> liveOnServer() {
        // Later entries overwrite earlier ones in the map, so each uuid keeps its latest state; a
        // uuid is live when that entry is not a deletion.
        std::map<std::string, bool> live;
        for (const auto& item : serverItems())
            live[item.uuid] = !item.isDeleted;
        std::set<std::string> uuids;
        for (const auto& [uuid, alive] : live)
            if (alive) uuids.insert(uuid);
        return uuids;
    }

    // A second later the host deletes the password, and the device syncs.
    static void deleteLaterAndSync(PasswordsDevice& device, const std::string& uuid) {
        // The clock moves a second first, so the deletion is later than anything the earlier runs
        // stored.
        device.now += 1'000;
        std::erase_if(device.hostData->passwords, [&](const Password& held) { return held.uuid() == uuid; });
        device.passwords->insertDeleted(uuid);
        ASSERT_TRUE(device.sync());
    }

    static std::set<std::string> onHost(const PasswordsDevice& device) {
        std::set<std::string> uuids;
        for (const Password& password : device.hostData->passwords)
            uuids.insert(password.uuid());
        return uuids;
    }
};

// B's cut run applied A's p to its host but stored no snapshot or sync time; A then deletes p, and
// B's next run must apply that deletion rather than push p back.
TEST_F(CutPasswordsRunTest, APasswordDeletedElsewhereStaysDeletedOnTheDeviceThatReceivedIt) {
    PasswordsDevice a(server, "device-A");
    PasswordsDevice b(server, "device-B");
    a.hostData->passwords = {Password("p", "bank.example", "me", "pw", kClock - 10)};
    ASSERT_TRUE(a.sync());
    // B receives p, but the push of its own new password fails.
    b.hostData->passwords = {Password("q", "shop.example", "me", "pw2", kClock - 5)};
    failNextPush(::kurno::testing::server::Fault::errorCode(500, "INTERNAL_ERROR"));
    ASSERT_FALSE(b.sync());
    server.faults().clear();
    // The host applied the pull before the push failed, so B already holds both.
    ASSERT_EQ(onHost(b), (std::set<std::string>{"p", "q"}));

    a.now += 1'000;
    a.hostData->passwords.clear();
    a.passwords->insertDeleted("p");
    ASSERT_TRUE(a.sync());
    b.now += 2'000;
    ASSERT_TRUE(b.sync());

    EXPECT_EQ(onHost(b), (std::set<std::string>{"q"}));
    // On the server only q stays live: B's retried run pushed it and pushed nothing for p.
    EXPECT_EQ(liveOnServer(), (std::set<std::string>{"q"}));
}

TEST_F(CutPasswordsRunTest, APasswordDeletedAfterItsPushLostTheReplyStaysDeleted) {
    PasswordsDevice a(server, "device-A");
    a.hostData->passwords = {Password("x", "bank.example", "me", "pw", kClock - 10)};
    // The fault cuts the reply after 5 units, so the server keeps the pushed x while the device
    // sees the push fail.
    failNextPush(::kurno::testing::server::Fault::truncatedReply(5));
    ASSERT_FALSE(a.sync());
    server.faults().clear();
    ASSERT_EQ(liveOnServer(), (std::set<std::string>{"x"}));

    // The device never learned that its push got through; its deletion of x must still reach the
    // server.
    deleteLaterAndSync(a, "x");

    EXPECT_TRUE(onHost(a).empty());
    EXPECT_TRUE(liveOnServer().empty());
}

// A reset forgets where the device stands in the server's log (a stale offset), not which server
// versions its host has applied: a password deleted after the reset, before any run gets through
// again, stays deleted.
TEST_F(CutPasswordsRunTest, APasswordDeletedAfterAScopeResetStaysDeleted) {
    PasswordsDevice a(server, "device-A");
    a.hostData->passwords = {Password("x", "bank.example", "me", "pw", kClock - 10)};
    ASSERT_TRUE(a.sync());

    // clearData() resets the device's stored passwords state after a successful run.
    data::PasswordsDataManager(a.offsets, a.passwords, a.settings).clearData();
    deleteLaterAndSync(a, "x");

    EXPECT_TRUE(onHost(a).empty());
    EXPECT_TRUE(liveOnServer().empty());
}

struct ResetAfterDeletionCase {
    const char* name;
    bool editedAfterTheDeletion;
    std::set<std::string> expected;
    // PrintTo makes gtest print a case by its name alone.
    friend void PrintTo(const ResetAfterDeletionCase& each, std::ostream* out) { *out << each.name; }
};

class ResetAfterDeletionTest : public CutPasswordsRunTest,
                               public ::testing::WithParamInterface<ResetAfterDeletionCase> {};

// After a refused offset the log is read again from its start and brings B's deletion of a
// password A pushed long before: A's copy, as both sides last agreed on it, is deleted on A; a
// copy A's user changed after the deletion is pushed again.
TEST_P(ResetAfterDeletionTest, TheWholeLogReadAgainDeletesOnlyWhatTheHostHasNotChanged) {
    PasswordsDevice a(server, "device-A");
    PasswordsDevice b(server, "device-B");
    a.hostData->passwords = {Password("x", "bank.example", "me", "pw", kClock - 10)};
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    deleteLaterAndSync(b, "x");
    a.now += 2'000;
    // The edit's time is one millisecond before a.now, after B's deletion a second earlier.
    if (GetParam().editedAfterTheDeletion)
        a.hostData->passwords = {Password("x", "bank.example", "me", "new-pw", a.now - 1)};

    // readHostForReset() returns a callable, invoked at once, so the next run reads the log again
    // from its start.
    data::PasswordsDataManager(a.offsets, a.passwords, a.settings).readHostForReset()();
    ASSERT_TRUE(a.sync());

    EXPECT_EQ(onHost(a), GetParam().expected);
    EXPECT_EQ(liveOnServer(), GetParam().expected);
}

// AsAgreed expects x gone from A and from the server; EditedAfterTheDeletion expects x live on
// both, pushed again.
INSTANTIATE_TEST_SUITE_P(HostCopies, ResetAfterDeletionTest,
                         ::testing::Values(ResetAfterDeletionCase{"AsAgreed", false, {}},
                                           ResetAfterDeletionCase{"EditedAfterTheDeletion", true, {"x"}}),
                         [](const ::testing::TestParamInfo<ResetAfterDeletionCase>& param) {
                             return std::string(param.param.name);
                         });

struct DroppedLogCase {
    const char* name;
    std::vector<std::string> deletedByTheUser;
    std::set<std::string> expected;
    friend void PrintTo(const DroppedLogCase& each, std::ostream* out) { *out << each.name; }
};

class DroppedLogTest : public CutPasswordsRunTest, public ::testing::WithParamInterface<DroppedLogCase> {
protected:
    // Another device resets the encryption: the server starts a new password log.
    void dropPasswordLog() {
        // The profile gets a new public key, then device C posts the reset request with the
        // profile's id and token; 200 must come back.
        server.state().setEncryptionKey(LocalSyncServer::kProfileId, "key-of-device-C");
        const std::string caller = std::string(R"({"os":"linux","profile_id":)") +
                                   std::to_string(LocalSyncServer::kProfileId) + R"(,"token":")" +
                                   LocalSyncServer::kToken + R"(","device_id":"device-C"})";
        ASSERT_EQ(server.state().handle(::kurno::testing::server::kResetEncryptionPath, caller).status, 200);
    }
};

// B's first run takes A's password and is cut at its push, before it stores an offset; the server
// then drops its log and B's user deletes passwords. B's next runs read the new log from its start
// and must not take the password the cut run kept as agreed for one the server holds.
TEST_P(DroppedLogTest, APasswordOnlyACutRunKeptStaysDeleted) {
    PasswordsDevice a(server, "device-A");
    PasswordsDevice b(server, "device-B");
    a.hostData->passwords = {Password("x", "bank.example", "me", "pw", kClock - 10)};
    ASSERT_TRUE(a.sync());
    b.hostData->passwords = {Password("q", "shop.example", "me", "pw2", kClock - 5)};
    failNextPush(::kurno::testing::server::Fault::errorCode(500, "INTERNAL_ERROR"));
    // B's first run applies x to its host and fails at the push of q.
    ASSERT_FALSE(b.sync());
    server.faults().clear();
    ASSERT_EQ(onHost(b), (std::set<std::string>{"q", "x"}));
    // The cut run stored no offset, so B's next run reads the new log from its start.
    ASSERT_FALSE(b.offsets->passwordsOffset().has_value());
    dropPasswordLog();

    b.now += 1'000;
    // Each deleted uuid is removed from the host and queued, as the user would do.
    for (const std::string& uuid : GetParam().deletedByTheUser) {
        std::erase_if(b.hostData->passwords, [&](const Password& held) { return held.uuid() == uuid; });
        b.passwords->insertDeleted(uuid);
    }
    ASSERT_TRUE(b.sync());
    b.now += 1'000;
    // A second run checks the outcome holds once nothing is left to pull.
    ASSERT_TRUE(b.sync());

    EXPECT_EQ(onHost(b), GetParam().expected);
    EXPECT_EQ(liveOnServer(), GetParam().expected);
}

// Deleting both leaves nothing anywhere; deleting only x leaves q, which B then pushes to the new
// log.
INSTANTIATE_TEST_SUITE_P(UserDeletions, DroppedLogTest,
                         ::testing::Values(DroppedLogCase{"Both", {"x", "q"}, {}},
                                           DroppedLogCase{"OnlyThePulledOne", {"x"}, {"q"}}),
                         [](const ::testing::TestParamInfo<DroppedLogCase>& param) {
                             return std::string(param.param.name);
                         });

// Both fixed passwords are older than the clock; kBankChanged has p's uuid with a new password and
// a later time, kClock + 500.
const Password kBank("p", "bank.example", "me", "pw", kClock - 10);
const Password kMail("r", "mail.example", "me", "pw2", kClock - 10);
const Password kBankChanged("p", "bank.example", "me", "new-pw", kClock + 500);

struct CutRunCase {
    const char* name;
    std::vector<WireItem> pulled;
    std::vector<Password> snapshot;
    friend void PrintTo(const CutRunCase& each, std::ostream* out) { *out << each.name; }
};

class CutRunSnapshotTest : public CutPasswordsRunTest, public ::testing::WithParamInterface<CutRunCase> {};

// A run cut short at its push keeps, as the snapshot, what both sides hold once the host has
// applied the run's actions: the pulled versions it took, without what it deleted, and without
// its own new password, which the server may not hold.
TEST_P(CutRunSnapshotTest, KeepsWhatBothSidesHoldOnceApplied) {
    PasswordsDevice a(server, "device-A");
    a.hostData->passwords = {kBank, kMail};
    ASSERT_TRUE(a.sync());
    // The case's entries are appended after the first run, so this run pulls them.
    server.state().appendItems(LocalSyncServer::kProfileId, GetParam().pulled);
    a.now += 1'000;
    // q is new on the host and would be pushed, but the push fails.
    a.hostData->passwords.emplace_back("q", "shop.example", "me", "pw3", a.now);
    failNextPush(::kurno::testing::server::Fault::errorCode(500, "INTERNAL_ERROR"));
    ASSERT_FALSE(a.sync());

    std::vector<std::pair<std::string, std::string>> rows;
    // Rows are compared in table order, as uuid and payload pairs, with the case's expected
    // snapshot.
    for (const auto& row : a.passwords->getSynchronizedState())
        rows.emplace_back(row.uuid(), row.payload());
    std::vector<std::pair<std::string, std::string>> expected;
    for (const Password& password : GetParam().snapshot)
        expected.emplace_back(password.uuid(), sync::data::adapter::toJsonString(password));
    EXPECT_EQ(rows, expected);
}

// Nothing pulled keeps the old pair; a pulled change replaces p with kBankChanged; a pulled
// deletion of r leaves kBank alone; q is in none of them.
INSTANTIATE_TEST_SUITE_P(
    Pulls, CutRunSnapshotTest,
    ::testing::Values(CutRunCase{"NothingPulled", {}, {kBank, kMail}},
                      CutRunCase{"AChangePulled",
                                 {{"p", "password", sync::data::adapter::toJsonString(kBankChanged)}},
                                 {kBankChanged, kMail}},
                      CutRunCase{"ADeletionPulled", {{"r", "password", "", true}}, {kBank}}),
    [](const ::testing::TestParamInfo<CutRunCase>& param) { return std::string(param.param.name); });

// A reset of the snapshot while the host applies (another thread, or the host itself) comes
// between the run's read of the snapshot and its keeping of what both sides hold: that is still
// written whole before the push, as if the run had not read the table before.
TEST_F(CutPasswordsRunTest, ASnapshotEmptiedWhileTheHostAppliesIsKeptWholeBeforeThePush) {
    PasswordsDevice a(server, "device-A");
    a.hostData->passwords = {kBank, kMail};
    ASSERT_TRUE(a.sync());
    a.now += 1'000;
    a.hostData->passwords.emplace_back("q", "shop.example", "me", "pw3", a.now);
    // While the host applies the run's actions, every snapshot row is removed.
    a.performer->whileApplying = [&] { a.passwords->removeAll(); };
    failNextPush(::kurno::testing::server::Fault::errorCode(500, "INTERNAL_ERROR"));
    ASSERT_FALSE(a.sync());

    // The snapshot still holds p and r after the failed push, and not the unpushed q.
    EXPECT_THAT(a.snapshotUuids(), ElementsAre("p", "r"));
}

class EncipheredPasswordsTest : public PasswordsSynchronizerTest {
protected:
    EncipheredPasswordsTest() {
        // Logs are printed, so the captured stdout and stderr also get every message.
        logger->setShouldPrintLogs(true);
        // The public key is derived from the fixed private key, and the server stores it as the
        // profile's encryption key.
        publicKey = cipherBridge->generatePublicKey(privateKey);
        server.state().setEncryptionKey(LocalSyncServer::kProfileId, publicKey);
    }

    // Each device gets the item encrypter and both keys in its settings.
    std::unique_ptr<PasswordsDevice> deviceWithKeys(const std::string& deviceId) {
        auto device = std::make_unique<PasswordsDevice>(server, deviceId, encrypter);
        device->settings->setKeys(publicKey, privateKey);
        return device;
    }

    ::kurno::testing::cipher::TestCipherContext cipher;
    std::shared_ptr<platform::PlatformEncrypter> cipherBridge = std::make_shared<platform::PlatformEncrypter>(
        kurno_test_cipher_encrypt, &cipher, kurno_test_cipher_decrypt, &cipher,
        kurno_test_cipher_generate_public_key, &cipher, kurno_test_cipher_read_string,
        kurno_test_cipher_free_string);
    std::shared_ptr<encryption::SyncItemEncrypter> encrypter =
        std::make_shared<encryption::SyncItemEncrypterImpl>(cipherBridge);
    const std::string privateKey = "4242private-Key-0c1d";
    std::string publicKey;
};

TEST_F(EncipheredPasswordsTest, TheServerSeesNoPasswordAndASecondDeviceReadsThemAllWithoutALeak) {
    const std::vector<Password> saved{
        Password("p1", "bank.example", "login-Secret-a1", "password-Secret-b2", 10),
        Password("p2", "mail.example", "login-Secret-c3", "password-Secret-d4", 11)};
    ::kurno::testing::StdoutCapture printed;
    ::testing::internal::CaptureStderr();

    auto first = deviceWithKeys("device-A");
    first->hostData->passwords = saved;
    ASSERT_TRUE(first->sync());
    auto second = deviceWithKeys("device-B");
    ASSERT_TRUE(second->sync());
    // The first device deletes p2, queuing it; the second later pulls that deletion and keeps only
    // p1.
    first->hostData->passwords.pop_back();
    first->passwords->insertDeleted("p2");
    first->now += 1000;
    ASSERT_TRUE(first->sync());
    second->now += 2000;
    ASSERT_TRUE(second->sync());

    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string& out = printed.text();
    EXPECT_THAT(second->hostData->passwords, ElementsAre(saved[0]));
    const auto items = serverItems();
    // Two pushed passwords and one pushed deletion.
    ASSERT_EQ(items.size(), 3u);
    std::string journal;
    for (const auto& body : server.journal().bodies("/profile_sync_post"))
        journal += body;
    // No login, password or host text may appear in a stored payload or in any request body sent
    // to the sync path.
    for (const std::string secret :
         {"password-Secret-b2", "password-Secret-d4", "login-Secret-a1", "bank.example"}) {
        for (const WireItem& item : items)
            EXPECT_EQ(item.payload.find(secret), std::string::npos) << secret;
        EXPECT_EQ(journal.find(secret), std::string::npos) << secret;
    }
    // No login or password, nor the private key or the profile token, may appear in a logged
    // message or on either output stream; the host is not in this list.
    const std::vector<std::string> secrets{"password-Secret-b2", "password-Secret-d4", "login-Secret-a1",
                                           privateKey, LocalSyncServer::kToken};
    for (const std::string& secret : secrets) {
        EXPECT_FALSE(logger->anyMessageContains(secret)) << secret;
        EXPECT_EQ(out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(errors.find(secret), std::string::npos) << secret;
    }
    // liveResults() must read zero once both devices are done.
    EXPECT_EQ(::kurno::testing::cipher::liveResults(), 0);
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
