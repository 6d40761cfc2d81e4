/*
 * Tests PasswordsMerger against what each call is expected to return, comparing whole
 * PasswordsMergeResult values or their lists. Two parameterised tables cover the per-uuid rules
 * for the single uuid "u": one uses the plain merge, and the other passes HostKnowledge. The
 * single tests cover the visiting order, first-sync and later duplicate removal, URL hosts reduced
 * to site names, unreadable payloads, the exception's message and the masked text of a result.
 * Every result is built as merged list, host actions, changes to push, then the mutual-deletion
 * flag.
 */
#include "sync/merge/passwords/passwords_merger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/adapter/sync_items.h"
#include "sync/data/json/json_read_exception.h"
#include "sync/merge/passwords/password_items.h"

namespace com::kurno::sync::merge::passwords {
namespace {

using data::adapter::toSyncItem;
using data::entity::Password;
using data::synchronization::ActionType;
using data::synchronization::PasswordSyncAction;
using data::synchronization::SyncItem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The last sync time used by most tests. Rows at exactly this time count as not changed since the
// sync, and rows one millisecond later count as changed.
constexpr int64_t kLastSync = 100;

// The login carries the uuid, so passwords under different uuids are never duplicates. The secret
// differs from remotePassword's, so the two sides of one uuid never hold equal payloads.
Password localPassword(int64_t updatedAtMs, const std::string& uuid = "u") {
    return Password(uuid, "site.example", "me-" + uuid, "local-secret", updatedAtMs);
}
Password remotePassword(int64_t updatedAtMs, const std::string& uuid = "u") {
    return Password(uuid, "site.example", "me-" + uuid, "remote-secret", updatedAtMs);
}
// The host action that stores a password, keyed by that password's own uuid.
PasswordSyncAction replace(const Password& password) {
    return PasswordSyncAction(ActionType::REPLACE, password.uuid(), password);
}
// A host deletion carries no password.
PasswordSyncAction deletion(const std::string& uuid) {
    return PasswordSyncAction(ActionType::DELETE, uuid, std::nullopt);
}
// The deletion pushed to the server: an item with an empty payload and the deleted flag set.
SyncItem pushedDeletion(const std::string& uuid) {
    return SyncItem(uuid, "password", "", true);
}

// Logins differ by uuid, so that no two of these are duplicates of each other.
// One row of the per-uuid decision table: the sides of uuid "u" and what the merge makes of them.
struct RowCase {
    // Becomes the test's name suffix through the instantiation's name generator.
    const char* name;
    // nullopt means this side holds no item for "u".
    std::optional<Password> local;
    // True puts "u" in the locally deleted list, whether or not the host still holds an item.
    bool deletedLocally;
    std::optional<Password> remote;
    bool deletedRemotely;
    // Compared as a whole, so any extra action, push or merged item fails the row.
    PasswordsMergeResult expected;
};

class PasswordsMergerRowTest : public ::testing::TestWithParam<RowCase> {};

// Each row feeds the plain overload at most one item and one deletion per side, with kLastSync and
// no first sync.
TEST_P(PasswordsMergerRowTest, FollowsTheFirstMatchingRule) {
    const RowCase& row = GetParam();
    std::vector<SyncItem> local;
    if (row.local) local.push_back(toSyncItem(*row.local));
    std::vector<SyncItem> remote;
    if (row.remote) remote.push_back(toSyncItem(*row.remote));
    const std::vector<std::string> deletedLocally =
        row.deletedLocally ? std::vector<std::string>{"u"} : std::vector<std::string>{};
    const std::vector<std::string> deletedRemotely =
        row.deletedRemotely ? std::vector<std::string>{"u"} : std::vector<std::string>{};

    EXPECT_EQ(PasswordsMerger().merge(local, deletedLocally, remote, deletedRemotely, kLastSync, false),
              row.expected);
}

// Shared values: a password saved at the sync time, and one saved a millisecond later, on each
// side.
const Password kRemoteAtSync = remotePassword(kLastSync);
const Password kRemoteAfterSync = remotePassword(kLastSync + 1);
const Password kLocalAtSync = localPassword(kLastSync);
const Password kLocalAfterSync = localPassword(kLastSync + 1);

// One side deleting wins only over a copy not changed since the last sync. With a local deletion,
// a server copy at 99 or 100 gives a pushed deletion, while one at 101 goes back to the host as a
// replace. If both sides deleted, only the mutual flag is set, even with a host copy left. Between
// two live copies the later time wins, a tie goes to the server, and equal items give only a
// merged entry.
INSTANTIATE_TEST_SUITE_P(
    Rows, PasswordsMergerRowTest,
    ::testing::Values(
        RowCase{"DeletedOnBothSides", std::nullopt, true, std::nullopt, true, {{}, {}, {}, true}},
        RowCase{"DeletedOnBothSidesWithALocalCopy",
                kLocalAfterSync,
                true,
                std::nullopt,
                true,
                {{}, {}, {}, true}},
        RowCase{"DeletedLocallyServerCopyAsOldAsTheSync",
                std::nullopt,
                true,
                kRemoteAtSync,
                false,
                {{}, {}, {pushedDeletion("u")}, false}},
        RowCase{"DeletedLocallyServerCopyOlder",
                std::nullopt,
                true,
                remotePassword(kLastSync - 1),
                false,
                {{}, {}, {pushedDeletion("u")}, false}},
        RowCase{"DeletedLocallyServerCopyChangedAfterTheSync",
                std::nullopt,
                true,
                kRemoteAfterSync,
                false,
                {{toSyncItem(kRemoteAfterSync)}, {replace(kRemoteAfterSync)}, {}, false}},
        RowCase{"DeletedRemotelyLocalCopyAsOldAsTheSync",
                kLocalAtSync,
                false,
                std::nullopt,
                true,
                {{}, {deletion("u")}, {}, false}},
        RowCase{"DeletedRemotelyLocalCopyChangedAfterTheSync",
                kLocalAfterSync,
                false,
                std::nullopt,
                true,
                {{toSyncItem(kLocalAfterSync)}, {}, {toSyncItem(kLocalAfterSync)}, false}},
        RowCase{"DeletedLocallyAndGoneFromTheServer",
                std::nullopt,
                true,
                std::nullopt,
                false,
                {{}, {}, {}, false}},
        RowCase{"DeletedRemotelyAndGoneFromTheHost",
                std::nullopt,
                false,
                std::nullopt,
                true,
                {{}, {}, {}, false}},
        RowCase{"EqualOnBothSides",
                kRemoteAtSync,
                false,
                kRemoteAtSync,
                false,
                {{toSyncItem(kRemoteAtSync)}, {}, {}, false}},
        RowCase{"OnlyOnTheServer",
                std::nullopt,
                false,
                kRemoteAtSync,
                false,
                {{toSyncItem(kRemoteAtSync)}, {replace(kRemoteAtSync)}, {}, false}},
        RowCase{"OnlyOnTheHost",
                kLocalAtSync,
                false,
                std::nullopt,
                false,
                {{toSyncItem(kLocalAtSync)}, {}, {toSyncItem(kLocalAtSync)}, false}},
        RowCase{"HostChangedLater",
                localPassword(51),
                false,
                remotePassword(50),
                false,
                {{toSyncItem(localPassword(51))}, {}, {toSyncItem(localPassword(51))}, false}},
        RowCase{"SameTimeServerWins",
                localPassword(50),
                false,
                remotePassword(50),
                false,
                {{toSyncItem(remotePassword(50))}, {replace(remotePassword(50))}, {}, false}},
        RowCase{"ServerChangedLater",
                localPassword(49),
                false,
                remotePassword(50),
                false,
                {{toSyncItem(remotePassword(50))}, {replace(remotePassword(50))}, {}, false}},
        RowCase{"DifferOnlyInTime",
                remotePassword(49),
                false,
                remotePassword(50),
                false,
                {{toSyncItem(remotePassword(50))}, {replace(remotePassword(50))}, {}, false}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// After a run cut short once the host had applied its changes: the run's start time (seenUntil)
// and the versions both sides agreed on let a deletion win over what the deleting side had seen.
struct KnowledgeCase {
    const char* name;
    std::optional<Password> local;
    bool deletedLocally;
    std::optional<Password> remote;
    bool deletedRemotely;
    // Versions the host held, up to this time, count as seen; 0 leaves only the last sync time in
    // force.
    int64_t seenUntilMs;
    // Becomes the one agreed item in HostKnowledge when set.
    std::optional<Password> agreed;
    PasswordsMergeResult expected;
};

class PasswordsMergerKnowledgeTest : public ::testing::TestWithParam<KnowledgeCase> {};

// Same setup as the row test, with the knowledge overload and kLastSync still 100.
TEST_P(PasswordsMergerKnowledgeTest, ADeletionWinsOverWhatTheDeletingSideHadSeen) {
    const KnowledgeCase& row = GetParam();
    std::vector<SyncItem> local;
    if (row.local) local.push_back(toSyncItem(*row.local));
    std::vector<SyncItem> remote;
    if (row.remote) remote.push_back(toSyncItem(*row.remote));
    // Starts with no agreed items, so only seenUntilMs can widen a deletion.
    PasswordsMerger::HostKnowledge knowledge{row.seenUntilMs, {}};
    if (row.agreed) knowledge.agreedItems.push_back(toSyncItem(*row.agreed));

    EXPECT_EQ(PasswordsMerger().merge(
                  local, row.deletedLocally ? std::vector<std::string>{"u"} : std::vector<std::string>{},
                  remote, row.deletedRemotely ? std::vector<std::string>{"u"} : std::vector<std::string>{},
                  kLastSync, false, knowledge),
              row.expected);
}

// Worked rows: a server copy at 150 is newer than the last sync at 100, but with seenUntil 200 the
// host had seen it, so the local deletion is pushed. A copy at 250 is newer than 200 and is
// restored instead. With seenUntil 0, a copy equal to the agreed one still loses to the deletion.
// A host copy at 150 against an agreed one at 120 is its own change and is pushed back.
INSTANTIATE_TEST_SUITE_P(
    Knowledge, PasswordsMergerKnowledgeTest,
    ::testing::Values(
        KnowledgeCase{"DeletedLocallyServerCopyTheHostHadSeen",
                      std::nullopt,
                      true,
                      remotePassword(150),
                      false,
                      200,
                      std::nullopt,
                      {{}, {}, {pushedDeletion("u")}, false}},
        KnowledgeCase{"DeletedLocallyServerCopyChangedAfterTheHostSawIt",
                      std::nullopt,
                      true,
                      remotePassword(250),
                      false,
                      200,
                      std::nullopt,
                      {{toSyncItem(remotePassword(250))}, {replace(remotePassword(250))}, {}, false}},
        KnowledgeCase{"DeletedLocallyServerCopyAsAgreed",
                      std::nullopt,
                      true,
                      remotePassword(150),
                      false,
                      0,
                      remotePassword(150),
                      {{}, {}, {pushedDeletion("u")}, false}},
        KnowledgeCase{"DeletedRemotelyHostCopyAsAgreed",
                      localPassword(150),
                      false,
                      std::nullopt,
                      true,
                      0,
                      localPassword(150),
                      {{}, {deletion("u")}, {}, false}},
        KnowledgeCase{"DeletedRemotelyHostCopyChangedSinceAgreed",
                      localPassword(150),
                      false,
                      std::nullopt,
                      true,
                      0,
                      localPassword(120),
                      {{toSyncItem(localPassword(150))}, {}, {toSyncItem(localPassword(150))}, false}},
        // The host's own change may not have reached the server before the run was cut short:
        // the time alone does not make it a version the other side saw.
        KnowledgeCase{"DeletedRemotelyHostCopyOlderThanTheCutRunButNotAgreed",
                      localPassword(150),
                      false,
                      std::nullopt,
                      true,
                      200,
                      std::nullopt,
                      {{toSyncItem(localPassword(150))}, {}, {toSyncItem(localPassword(150))}, false}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The item's uuid and its payload's uuid differ on purpose.
TEST(PasswordsMergerTest, AServerItemReachesTheHostUnderItsPasswordsOwnUuid) {
    const SyncItem remote("item-uuid", "password",
                          data::adapter::toJsonString(remotePassword(5, "own-uuid")));
    const auto result = PasswordsMerger().merge({}, {}, {remote}, {}, kLastSync, false);
    // The host action is keyed by the payload's uuid "own-uuid", not the item's uuid.
    EXPECT_THAT(result.clientSyncActions(), ElementsAre(replace(remotePassword(5, "own-uuid"))));
    // The merged list keeps the server's item unchanged, item uuid included.
    EXPECT_THAT(result.mergedPasswordsList(), ElementsAre(remote));
}

TEST(PasswordsMergerTest, VisitsHostItemsThenHostDeletionsThenServerItemsThenServerDeletions) {
    // lastSync 0 makes every password count as changed. "l1" is deleted on the server, "l2" is
    // deleted on the host while still listed there, and "both" is on both sides with the server
    // newer.
    const auto result = PasswordsMerger().merge(
        {toSyncItem(localPassword(1, "l1")), toSyncItem(localPassword(1, "both")),
         toSyncItem(localPassword(1, "l2"))},
        {"gone-here", "l2"}, {toSyncItem(remotePassword(2, "r1")), toSyncItem(remotePassword(2, "both"))},
        {"gone-there", "l1"}, 0, false);

    // Host items come first in host order, then server-only items. "l2" and the two deletion-only
    // uuids leave no trace in any list.
    EXPECT_THAT(result.mergedPasswordsList(),
                ElementsAre(toSyncItem(localPassword(1, "l1")), toSyncItem(remotePassword(2, "both")),
                            toSyncItem(remotePassword(2, "r1"))));
    // "both" reaches the host because the server's copy at 2 beats the host's at 1.
    EXPECT_THAT(result.clientSyncActions(),
                ElementsAre(replace(remotePassword(2, "both")), replace(remotePassword(2, "r1"))));
    // l1 was deleted on the server but changed on the host since the last sync: pushed again.
    EXPECT_THAT(result.changesToPush(), ElementsAre(toSyncItem(localPassword(1, "l1"))));
    // No uuid is in both deletion lists, so the flag stays false.
    EXPECT_FALSE(result.hasMutualDeletions());
}

// A first sync matches on host, login and password only: the host copy is deleted although it is
// newer (7 against 3).
TEST(PasswordsMergerTest, FirstSyncDeletesAHostPasswordTheServerHasUnderAnotherUuid) {
    const Password local("local-uuid", "site.example", "me", "same", 7);
    const Password remote("server-uuid", "site.example", "me", "same", 3);
    // Differs only in login, so it is no duplicate and is pushed as a host-only password.
    const Password otherLogin("other", "site.example", "you", "same", 7);

    const auto result = PasswordsMerger().merge({toSyncItem(local), toSyncItem(otherLogin)}, {},
                                                {toSyncItem(remote)}, {}, 0, true);

    // The host deletion comes before the server password's replace.
    EXPECT_THAT(result.clientSyncActions(), ElementsAre(deletion("local-uuid"), replace(remote)));
    EXPECT_THAT(result.changesToPush(), ElementsAre(toSyncItem(otherLogin)));
    EXPECT_THAT(result.mergedPasswordsList(), ElementsAre(toSyncItem(otherLogin), toSyncItem(remote)));
}

// One uuid on both sides is one password: it is never deleted as its own duplicate, also when
// the last sync time would make a deletion go to the server.
TEST(PasswordsMergerTest, FirstSyncKeepsAPasswordTheServerHasUnderTheSameUuid) {
    // The same uuid on both sides is one password, not a duplicate pair.
    const Password same("u", "site.example", "me", "same", 7);
    const auto equal =
        PasswordsMerger().merge({toSyncItem(same)}, {}, {toSyncItem(same)}, {}, kLastSync, true);
    EXPECT_EQ(equal, PasswordsMergeResult({toSyncItem(same)}, {}, {}, false));

    const Password newer("u", "site.example", "me", "same", 8);
    // Between the two copies of "u", the later time still decides: 8 beats 7.
    const auto changed =
        PasswordsMerger().merge({toSyncItem(same)}, {}, {toSyncItem(newer)}, {}, kLastSync, true);
    EXPECT_EQ(changed, PasswordsMergeResult({toSyncItem(newer)}, {replace(newer)}, {}, false));
}

// Without the first-sync flag, equal credentials under two uuids first merge as two passwords.
// Duplicate removal then keeps the one changed last, local at 7 against 3.
TEST(PasswordsMergerTest, WithoutTheFirstSyncFlagEqualPasswordsAreLeftToDuplicateRemoval) {
    const Password local("local-uuid", "site.example", "me", "same", 7);
    const Password remote("server-uuid", "site.example", "me", "same", 3);
    const auto result = PasswordsMerger().merge({toSyncItem(local)}, {}, {toSyncItem(remote)}, {}, 0, false);
    // The one changed last stays; the other is deleted on both sides, as each side knows it.
    EXPECT_EQ(result, PasswordsMergeResult({toSyncItem(local)}, {deletion("server-uuid")},
                                           {toSyncItem(local), pushedDeletion("server-uuid")}, false));
}

// On a first sync, an unreadable payload on either side fails with the payload reader's exception,
// not PasswordMergerException.
TEST(PasswordsMergerTest, FirstSyncFailsOnAnUnreadablePayload) {
    const SyncItem unreadable("u", "password", "{not json");
    EXPECT_THROW(PasswordsMerger().merge({}, {}, {unreadable}, {}, 0, true), util::JsonReadException);
    EXPECT_THROW(PasswordsMerger().merge({unreadable}, {}, {}, {}, 0, true), util::JsonReadException);
}

// The local host is a URL whose query holds a second URL, and the remote host has a path. Both are
// expected to become "bank.example".
TEST(PasswordsMergerTest, AUrlHostReachesBothSidesAsTheSiteName) {
    const Password local("l", "https://bank.example/login?next=https://evil.example/", "me", "pw", 5);
    const Password remote("r", "bank.example/account", "you", "pw", 5);
    const Password localCopy("l", "bank.example", "me", "pw", 5);
    const Password remoteCopy("r", "bank.example", "you", "pw", 5);

    // Different logins keep the two from being duplicates.
    const auto result = PasswordsMerger().merge({toSyncItem(local)}, {}, {toSyncItem(remote)}, {}, 0, false);

    // Each side receives both rewritten copies, its own included: the host as replaces, the server
    // as pushes.
    EXPECT_EQ(result, PasswordsMergeResult({toSyncItem(localCopy), toSyncItem(remoteCopy)},
                                           {replace(remoteCopy), replace(localCopy)},
                                           {toSyncItem(localCopy), toSyncItem(remoteCopy)}, false));
}

// Equal credentials under three uuids: "a" at 5 only on the host, "c" at 9 on both, "b" at 9 only
// on the server.
TEST(PasswordsMergerTest, OfThreeEqualPasswordsTheFirstChangedLastStays) {
    const auto credentials = [](const std::string& uuid, int64_t time) {
        return Password(uuid, "site.example", "me", "same", time);
    };
    const Password onlyHere = credentials("a", 5);
    const Password onBoth = credentials("c", 9);
    const Password onlyThere = credentials("b", 9);

    const auto result = PasswordsMerger().merge({toSyncItem(onlyHere), toSyncItem(onBoth)}, {},
                                                {toSyncItem(onBoth), toSyncItem(onlyThere)}, {}, 0, false);

    // "c" and "b" tie at 9, and "c" stays as the first in merged order. "a" is deleted on the
    // host, and on the server because it was pushed there. "b" is deleted on the host because it
    // was given to it, and on the server where it came from.
    EXPECT_EQ(result, PasswordsMergeResult({toSyncItem(onBoth)}, {deletion("a"), deletion("b")},
                                           {pushedDeletion("a"), pushedDeletion("b")}, false));
}

// Host items keep their reading and the merge takes it, and one the server holds alike is merged
// without reading the server's copy: the result is the one the payloads alone give, in a merge that
// meets every stage (first-sync duplicates, equal and changed passwords, URL hosts, duplicates
// of equal credentials) on the same list.
TEST(PasswordsMergerTest, HostItemsKeepingTheirReadingMergeAsTheirPayloadsDo) {
    const std::vector<Password> host{Password("same", "https://a.example/login", "me", "pw", 5),
                                     Password("changed", "b.example", "me", "new", 9),
                                     Password("twin-here", "c.example", "me", "pw", 4),
                                     Password("saved-there-too", "d.example", "me", "pw", 3),
                                     Password("only-here", "https://e.example/", "me", "pw", 2),
                                     Password("twin-late", "c.example", "me", "pw", 8)};
    const std::vector<Password> server{Password("same", "https://a.example/login", "me", "pw", 5),
                                       Password("changed", "b.example", "me", "old", 1),
                                       Password("server-twin", "d.example", "me", "pw", 1)};
    // The same host passwords, built once through toSyncItem and once through toPasswordItem.
    std::vector<SyncItem> plainHost;
    std::vector<SyncItem> readHost;
    for (const Password& password : host) {
        plainHost.push_back(toSyncItem(password));
        readHost.push_back(toPasswordItem(password));
    }
    std::vector<SyncItem> serverItems;
    for (const Password& password : server)
        serverItems.push_back(toSyncItem(password));

    // Both flags run, so the first-sync duplicate stage is met as well as the later one.
    for (const bool isFirstSync : {true, false}) {
        SCOPED_TRACE(isFirstSync ? "first sync" : "later sync");
        // The expectation comes from the plain items, so the test checks equality between the two
        // forms rather than fixed lists.
        const auto expected = PasswordsMerger().merge(plainHost, {}, serverItems, {}, 6, isFirstSync);
        EXPECT_EQ(PasswordsMerger().merge(readHost, {}, serverItems, {}, 6, isFirstSync), expected);
        // Guards against a scenario where both forms give empty, trivially equal results.
        EXPECT_FALSE(expected.clientSyncActions().empty());
        EXPECT_FALSE(expected.changesToPush().empty());
    }
}

// The host payload is cut-off JSON and the server item is a bookmark, so neither side yields a
// password. Without the first-sync flag the merge raises PasswordMergerException.
TEST(PasswordsMergerTest, NoReadablePasswordOnEitherSideFailsWithTheItemsInTheMessage) {
    const SyncItem local("u-1", "password", "{\"password\":\"hunter2\"");
    const SyncItem remote("u-1", "bookmark", "{\"title\":\"x\"}");
    try {
        PasswordsMerger().merge({local}, {}, {remote}, {}, 0, false);
        FAIL() << "merged";
    } catch (const PasswordsMerger::PasswordMergerException& error) {
        // Each part of the message begins with twenty spaces.
        const std::string indent(20, ' ');
        EXPECT_EQ(std::string(error.what()), indent + "Invalid arguments for uuid = [u-1]:\n" + indent +
                                                 "deletedLocally=[false], \n" + indent +
                                                 "deletedRemotely=[false], \n" + indent +
                                                 "localSyncItem=[SyncItem(\nuuid='u-1', entity='password', "
                                                 "payload=<masked>, isDeleted=false\n)], "
                                                 "\n" +
                                                 indent +
                                                 "remoteSyncItem=[SyncItem(\nuuid='u-1', entity='bookmark', "
                                                 "payload=<masked>, isDeleted=false\n)].");
        // The qualified name places the exception inside the merger's own type name.
        EXPECT_EQ(error.qualifiedName(),
                  "com.kurno.sync.merge.passwords.PasswordsMerger.PasswordMergerException");
    }
}

TEST(PasswordsMergerTest, TheResultsTextMasksEveryPassword) {
    const Password secret("u", "site.example", "me", "hunter2", 1);
    // Built directly rather than by a merge, so only toString is tested.
    const PasswordsMergeResult result({toSyncItem(secret)}, {replace(secret)}, {}, true);
    const std::string text = result.toString();
    EXPECT_TRUE(text.starts_with("PasswordsMergeResult(mergedPasswordsList=[SyncItem(")) << text;
    EXPECT_TRUE(text.ends_with("], changesToPush=[], hasMutualDeletions=true)")) << text;
    // The secret must appear nowhere in the text, not just where the payload is masked.
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
}

}  // namespace
}  // namespace com::kurno::sync::merge::passwords
