/*
 * Checks the record classes bound into the table: sync actions of each kind, scope results, sync
 * items, news records, HTTP records and the process-wide HTTP client. Each test builds records
 * through create or copy entries, reads them back through named getters and componentN accessors,
 * and compares equals, hashCode and text forms. A NULL ref stands for an absent optional field and
 * is read back as a NULL ref. The last test tags a plain C++ object with an exported type record
 * and checks that IsInstance, carried and the text form all follow that record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libkurnosync_api.h"
#include "sync/capi/frame/carried_object.h"
#include "sync/capi/frame/handle.h"
#include "sync/capi/table_test_support.h"
#include "testing/host/scoped_logger.h"

namespace com::kurno::sync::capi {
namespace {

using namespace test_support;

TEST(BoundRecords, ActionsWithoutAnItemAnswerNullRefsAndPrintNull) {
    const auto& sync = kData().synchronization;
    const auto& kind = sync.SyncAction.HistorySyncAction;
    // Two separate handles of DELETE, so the equality check below compares constants, not handles.
    Owned deleteOne(sync.ActionType.DELETE());
    Owned deleteTwo(sync.ActionType.DELETE());
    Owned first(kind.create({deleteOne.ref()}, "h-1", {nullptr}));
    Owned second(kind.create({deleteTwo.ref()}, "h-1", {nullptr}));
    // The item was passed as a NULL ref, and both get_item and component3, its third-argument
    // accessor, give NULL back.
    EXPECT_EQ(kind.get_item({first.ref()}).ref, nullptr);
    EXPECT_EQ(kind.component3({first.ref()}).ref, nullptr);
    EXPECT_EQ(textOf(first.ref()), "HistorySyncAction(actionType=DELETE, uuid=h-1, item=null)");
    // Two handles of one constant make equal records.
    EXPECT_TRUE(kind.equals({first.ref()}, {second.ref()}));
    // Records that are equal must also hash the same.
    EXPECT_EQ(kind.hashCode({first.ref()}), kind.hashCode({second.ref()}));
    Owned actionType(kind.get_actionType({first.ref()}));
    EXPECT_EQ(textOf(actionType.ref()), "DELETE");
}

TEST(BoundRecords, ActionsOfTwoKindsAreNeverEqual) {
    const auto& sync = kData().synchronization;
    Owned replace(sync.ActionType.REPLACE());
    Owned tab(sync.SyncAction.TabSyncAction.create({replace.ref()}, "x", {nullptr}));
    Owned history(sync.SyncAction.HistorySyncAction.create({replace.ref()}, "x", {nullptr}));
    // Same action type and uuid, different kinds: not equal, and a NULL other answers false.
    EXPECT_FALSE(sync.SyncAction.TabSyncAction.equals({tab.ref()}, {history.ref()}));
    EXPECT_FALSE(sync.SyncAction.TabSyncAction.equals({tab.ref()}, {nullptr}));
}

TEST(BoundRecords, ACopiedActionHoldsExactlyTheGivenValues) {
    const auto& sync = kData().synchronization;
    const auto& kind = sync.SyncAction.BookmarkSyncAction;
    Owned replace(sync.ActionType.REPLACE());
    Owned del(sync.ActionType.DELETE());
    Owned bookmark(kData().entity.Bookmark.create("b", "t", "https://b", nullptr, 1, 2, false, nullptr, 0));
    Owned action(kind.create({replace.ref()}, "b", {bookmark.ref()}));
    // Every field is replaced, so the copy must equal a fresh create with DELETE, "other" and no
    // item.
    Owned copied(kind.copy({action.ref()}, {del.ref()}, "other", {nullptr}));
    Owned expected(kind.create({del.ref()}, "other", {nullptr}));
    EXPECT_TRUE(kind.equals({copied.ref()}, {expected.ref()}));
    Owned item(kind.get_item({action.ref()}));
    // The original still holds its bookmark; copy leaves the source record unchanged.
    EXPECT_TRUE(kData().entity.Bookmark.equals({item.ref()}, {bookmark.ref()}));
    // The kind also tests as an instance of its sealed base SyncAction.
    EXPECT_TRUE(api().IsInstance(action.ref(), sync.SyncAction._type()));
}

TEST(BoundRecords, AnActionsItemMustBeOfItsKind) {
    ::kurno::testing::ScopedLogger logs;
    const auto& sync = kData().synchronization;
    Owned replace(sync.ActionType.REPLACE());
    Owned history(kData().entity.History.create("h", "t", "https://h", 1));
    // The C header types the item; a host that casts past it gets the failure value.
    EXPECT_EQ(sync.SyncAction.TabSyncAction.create({replace.ref()}, "h", {history.ref()}).ref, nullptr);
    // A rejected item still gives exactly one log line.
    EXPECT_EQ(logs.recorder().events().size(), 1U);
}

TEST(BoundRecords, ScopeResultsAndSyncItemsReadBack) {
    const auto& sync = kData().synchronization;
    Owned tabs(sync.SyncScope.TABS());
    Owned result(sync.SyncScopeResult.create({tabs.ref()}, true, false, {nullptr}));
    EXPECT_EQ(sync.SyncScopeResult.get_encryptionError({result.ref()}).ref, nullptr);
    // component2 reads the second argument, so it matches get_isSuccessful (true).
    EXPECT_EQ(sync.SyncScopeResult.get_isSuccessful({result.ref()}),
              sync.SyncScopeResult.component2({result.ref()}));
    EXPECT_EQ(textOf(result.ref()),
              "SyncScopeResult(scope=TABS, isSuccessful=true, shouldPerformCompleteResync=false, "
              "encryptionError=null)");

    Owned item(sync.SyncItem.create("u", "bookmark", "{}", true));
    EXPECT_TRUE(sync.SyncItem.get_isDeleted({item.ref()}));
    // component4 is isDeleted (true) and component1 is the uuid "u".
    EXPECT_TRUE(sync.SyncItem.component4({item.ref()}));
    EXPECT_EQ(take(sync.SyncItem.component1({item.ref()})), "u");
}

TEST(BoundRecords, NewsRecordsFollowTheirRecordRules) {
    const auto& settings = kData().settings;
    Owned empty(settings.NewsArea.create("", ""));
    // Two empty texts hash to 0.
    EXPECT_EQ(settings.NewsArea.hashCode({empty.ref()}), 0);
    Owned copied(settings.NewsArea.copy({empty.ref()}, "p", "q"));
    Owned made(settings.NewsArea.create("p", "q"));
    // A copy with new texts equals a record created with those texts.
    EXPECT_TRUE(settings.NewsArea.equals({copied.ref()}, {made.ref()}));
    Owned category(settings.NewsCategory.create("a", "b", true, 3));
    EXPECT_EQ(settings.NewsCategory.get_order({category.ref()}), 3);
    EXPECT_TRUE(settings.NewsCategory.component3({category.ref()}));
    // Records of two different news classes never compare equal.
    EXPECT_FALSE(settings.NewsArea.equals({made.ref()}, {category.ref()}));
}

TEST(BoundRecords, HttpRecordsCarryAbsentParts) {
    const auto& http = api().root.com.kurno.sync.util.http;
    Owned error(http.HttpError.create(-1, nullptr));
    EXPECT_EQ(http.HttpError.get_message({error.ref()}), nullptr);
    // The body is absent (NULL ref) while the error is set.
    Owned response(http.HttpResponse.create({nullptr}, {error.ref()}));
    EXPECT_EQ(http.HttpResponse.get_body({response.ref()}).ref, nullptr);
    Owned errorBack(http.HttpResponse.get_error({response.ref()}));
    // The error read back is a new handle whose record equals the one stored.
    EXPECT_TRUE(http.HttpError.equals({errorBack.ref()}, {error.ref()}));
}

TEST(BoundRecords, TheHttpClientIsOneObjectForTheProcess) {
    const auto& client = api().root.com.kurno.sync.platform.PlatformHttpClient;
    Owned first(client._instance());
    Owned second(client._instance());
    EXPECT_NE(first.ref(), second.ref());
    // Distinct refs over one object, as with the enumeration constants.
    EXPECT_EQ(objectOf(first.ref()), objectOf(second.ref()));
    EXPECT_EQ(take(client.get_osName({first.ref()})), "linux");
    // A closed port: the transport error comes back as a response, not as a failure.
    Owned response(client.get({first.ref()}, "https://127.0.0.1:1/v1"));
    ASSERT_NE(response.ref(), nullptr);
    const auto& http = api().root.com.kurno.sync.util.http;
    Owned error(http.HttpResponse.get_error({response.ref()}));
    // The transport error comes back as code -1, the same code the hand-made HttpError above uses.
    EXPECT_EQ(http.HttpError.get_code({error.ref()}), -1);
}

// A class outside the common object base crosses under its exported type record.
struct Helper {
    // Read back through carried below to prove the original object comes back.
    int value = 42;
};

TEST(BoundRecords, CarriedObjectsTestAsTheirExportedClass) {
    ::kurno::testing::ScopedLogger logs;
    const auto& db = kData().db;
    const auto& type =
        *static_cast<const util::TypeInfo*>(static_cast<const void*>(db.DBPasswordManager._type()));
    // carry tags the Helper with DBPasswordManager's record, so IsInstance answers true for that
    // class and false for Database.
    Owned handle(newHandle(carry(std::make_shared<Helper>(), type)));
    EXPECT_TRUE(api().IsInstance(handle.ref(), db.DBPasswordManager._type()));
    EXPECT_FALSE(api().IsInstance(handle.ref(), db.Database._type()));
    EXPECT_EQ(carried<Helper>(objectOf(handle.ref()), type).value, 42);
    const auto& other = *static_cast<const util::TypeInfo*>(static_cast<const void*>(db.Database._type()));
    // Asking for the object under a different record throws PreconditionFailure rather than
    // returning it.
    EXPECT_THROW(carried<Helper>(objectOf(handle.ref()), other), PreconditionFailure);
    // With no text form of its own, the carried object prints the qualified class name followed by
    // '@'.
    EXPECT_NE(textOf(handle.ref()).find("com.kurno.sync.data.db.DBPasswordManager@"), std::string::npos);
}

}  // namespace
}  // namespace com::kurno::sync::capi
