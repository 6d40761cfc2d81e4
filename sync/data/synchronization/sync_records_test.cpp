/*
 * Checks the sync wire records, actions and results against exact JSON, text and hash values, with
 * the cases kept in tables. Write cases turn a built record into one expected JSON text. Read
 * cases parse a text and compare what the record then writes, or expect the parse to fail. The
 * text and hash tables compare computed values with literal ones. The last two tests cover
 * equality and copies of actions and items, and the enumerations' ordinals, names and shared
 * constants.
 */
#include <gtest/gtest.h>

#include "sync/data/encryption/encryption_response.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/json/json_codec.h"
#include "sync/data/model/enum_constant.h"
#include "sync/data/model/record_cases_test.h"
#include "sync/data/synchronization/pull_response.h"
#include "sync/data/synchronization/push_response.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_result.h"

namespace {

using namespace com::kurno::sync::data;
using namespace com::kurno::sync::data::synchronization;
using com::kurno::sync::data::encryption::EncryptionResponse;
using namespace kurno::testing;
namespace util = com::kurno::sync::util;

// Shared by the JSON, text and action tests; its password appears in plain form in written JSON
// and as <masked> in text forms.
const entity::Password kPassword("p1", "site", "me", std::string(kSecret), 9);

// A SyncItem payload goes out as a JSON string with its quotes escaped, while an action's item
// goes out as a nested object; enum values are written by name.
TEST(SyncRecords, WriteExactJsonAndReadBack) {
    // Each case gives a name, a record and the exact JSON it must write. Keys follow field order,
    // absent optional values are written as null rather than left out, and is_deleted is written
    // even when it is false.
    expectWriteCases({
        writes("sync item, payload escaped into a string", SyncItem("u1", "bookmark", "{}"),
               R"({"uuid":"u1","entity":"bookmark","payload":"{}","is_deleted":false})"),
        writes("deleted sync item, empty payload", SyncItem("u1", "history", "", true),
               R"({"uuid":"u1","entity":"history","payload":"","is_deleted":true})"),
        writes("sync item with a JSON payload", SyncItem("u", "tab", R"({"a":"b"})"),
               R"({"uuid":"u","entity":"tab","payload":"{\"a\":\"b\"}","is_deleted":false})"),
        writes("empty pull page", PullResponse(),
               R"({"response":null,"error":null,"offset":null,"has_more":false})"),
        writes(
            "pull page", PullResponse(std::vector{SyncItem("u", "tab", "")}, std::nullopt, "o1", true),
            R"({"response":[{"uuid":"u","entity":"tab","payload":"","is_deleted":false}],"error":null,"offset":"o1","has_more":true})"),
        writes("push refused", PushResponse(SyncError(403, "FORBIDDEN"), std::nullopt),
               R"({"error":{"code":403,"name":"FORBIDDEN"},"offset":null})"),
        writes("encryption reply", EncryptionResponse(), R"({"error":null})"),
        writes("history deletion", HistorySyncAction(ActionType::DELETE, "a", std::nullopt),
               R"({"actionType":"DELETE","uuid":"a","item":null})"),
        writes(
            "password action, item nested as an object",
            PasswordSyncAction(ActionType::REPLACE, "p1", kPassword),
            R"({"actionType":"REPLACE","uuid":"p1","item":{"uuid":"p1","host":"site","login":"me","password":")" +
                std::string(kSecret) + R"(","updatedAtMs":9}})"),
        writes(
            "bookmark uuid change",
            BookmarkSyncAction(ActionType::CHANGE_UUID, "old",
                               entity::Bookmark("new", "t", "u", std::nullopt, 1, 2, false, "p", 0)),
            R"({"actionType":"CHANGE_UUID","uuid":"old","item":{"uuid":"new","title":"t","url":"u","iconUrl":null,"createdAtMs":1,"updatedAtMs":2,"isFolder":false,"parentFolderUuid":"p","order":0}})"),
        writes("setting action",
               SettingSyncAction(ActionType::REPLACE, "k",
                                 entity::Setting("k", entity::SettingType::BoolType, "true")),
               R"({"actionType":"REPLACE","uuid":"k","item":{"key":"k","type":"BoolType","value":"true"}})"),
        writes("tab action", TabSyncAction(ActionType::DELETE, "t", std::nullopt),
               R"({"actionType":"DELETE","uuid":"t","item":null})"),
        writes("allowed websites",
               AllowedHttpWebsiteSyncAction(ActionType::REPLACE, "h", entity::AllowedHttpWebsite("h")),
               R"({"actionType":"REPLACE","uuid":"h","item":{"host":"h"}})"),
        writes("allowed popups", AllowedPopupWebsiteSyncAction(ActionType::DELETE, "h", std::nullopt),
               R"({"actionType":"DELETE","uuid":"h","item":null})"),
    });
}

// Reading is strict about types and nulls but lenient about missing optional keys and unknown
// keys, nested ones included.
TEST(SyncRecords, ReadTable) {
    // Used as both input and expected output, which shows that a deletion reads back and writes
    // out unchanged.
    const std::string deletion = R"({"actionType":"DELETE","uuid":"a","item":null})";
    // A reads case gives the JSON to read and the JSON the result must then write; a failsToRead
    // case must be refused. A missing optional key takes its default, but an explicit null for a
    // plain bool fails. The JSON key is is_deleted, so isDeleted is skipped. PushResponse needs
    // offset present even though null is allowed. A code that is fractional or beyond the 32-bit
    // range fails, action types match case-sensitively, and a missing item fails even though a
    // null item is accepted.
    expectReadCases({
        reads<SyncItem>("is_deleted missing takes false", R"({"payload":"$S","entity":"e","uuid":"u"})",
                        R"({"uuid":"u","entity":"e","payload":"$S","is_deleted":false})"),
        failsToRead<SyncItem>("is_deleted null",
                              R"({"uuid":"u","entity":"e","payload":"$S","is_deleted":null})"),
        failsToRead<SyncItem>("is_deleted a number",
                              R"({"uuid":"u","entity":"e","payload":"$S","is_deleted":1})"),
        reads<SyncItem>("field name is no key", R"({"uuid":"u","entity":"e","payload":"p","isDeleted":true})",
                        R"({"uuid":"u","entity":"e","payload":"p","is_deleted":false})"),
        failsToRead<SyncItem>("payload missing", R"({"uuid":"u","entity":"$S"})"),
        failsToRead<SyncItem>("payload nested as an object",
                              R"({"uuid":"u","entity":"e","payload":{"password":"$S"}})"),
        failsToRead<SyncItem>("payload null", R"({"uuid":"u","entity":"$S","payload":null})"),
        failsToRead<SyncItem>("uuid null", R"({"uuid":null,"entity":"e","payload":"$S"})"),
        reads<PullResponse>("empty reply", "{}",
                            R"({"response":null,"error":null,"offset":null,"has_more":false})"),
        reads<PullResponse>("empty page with more", R"({"response":[],"has_more":true})",
                            R"({"response":[],"error":null,"offset":null,"has_more":true})"),
        reads<PullResponse>("unknown keys skipped",
                            R"({"total":3,"meta":{"response":1},"offset":"o","hasMoreItems":"x"})",
                            R"({"response":null,"error":null,"offset":"o","has_more":false})"),
        failsToRead<PullResponse>("null item in the list", R"({"response":[null],"offset":"$S"})"),
        failsToRead<PullResponse>("has_more null", R"({"has_more":null,"offset":"$S"})"),
        failsToRead<PullResponse>("response an object", R"({"response":{"uuid":"$S"}})"),
        reads<PushResponse>("offset null", R"({"offset":null})", R"({"error":null,"offset":null})"),
        failsToRead<PushResponse>("offset missing", "{}"),
        failsToRead<PushResponse>("only error null", R"({"error":null})"),
        failsToRead<PushResponse>("code a fraction", R"({"error":{"code":409.5,"name":"$S"},"offset":null})"),
        failsToRead<PushResponse>("name missing", R"({"error":{"code":409},"offset":"$S"})"),
        failsToRead<PushResponse>("name null", R"({"error":{"code":409,"name":null},"offset":"$S"})"),
        reads<EncryptionResponse>("error", R"({"error":{"name":"x","code":409}})",
                                  R"({"error":{"code":409,"name":"x"}})"),
        failsToRead<EncryptionResponse>("code beyond Int32", R"({"error":{"code":4294967296,"name":"$S"}})"),
        reads<HistorySyncAction>("deletion without item", deletion, deletion),
        reads<TabSyncAction>("keys in any order", R"({"item":null,"uuid":"a","x":1,"actionType":"DELETE"})",
                             deletion),
        failsToRead<HistorySyncAction>("item missing", R"({"actionType":"DELETE","uuid":"$S"})"),
        failsToRead<HistorySyncAction>("action type in lower case",
                                       R"({"actionType":"delete","uuid":"$S","item":null})"),
        failsToRead<HistorySyncAction>("action type null", R"({"actionType":null,"uuid":"$S","item":null})"),
        failsToRead<HistorySyncAction>("uuid null",
                                       R"({"actionType":"DELETE","uuid":null,"item":{"x":"$S"}})"),
        failsToRead<PasswordSyncAction>(
            "item as a string", R"({"actionType":"REPLACE","uuid":"p","item":"{\"password\":\"$S\"}"})"),
        failsToRead<PasswordSyncAction>(
            "item not a valid password",
            R"({"actionType":"REPLACE","uuid":"p","item":{"uuid":"p","password":"$S"}})"),
    });
}

// Records print as Name(field=value, ...) with null for absent values and unquoted strings, and
// lists print in brackets joined by a comma and a space; SyncItem alone uses its own three-line
// form.
TEST(SyncRecords, TextForms) {
    // Reused in the SyncResult cases, whose expected text is built from its own toString.
    const auto scopeResult =
        SyncScopeResult(SyncScope::PASSWORDS, false, false, EncryptionError::VALID_ENCRYPTION_KEY_NOT_FOUND);
    // Real password JSON as the payload shows that the mask hides the payload even when it holds a
    // secret.
    const std::string passwordPayload = util::json().encodeToString(kPassword);
    // The password action case shows that the mask also applies inside a nested item.
    expectAll<std::string>({
        {"sync item on three lines, payload masked",
         SyncItem("u1", "password", passwordPayload, true).toString(),
         "SyncItem(\nuuid='u1', entity='password', payload=<masked>, isDeleted=true\n)"},
        {"sync error", SyncError(409, "x").toString(), "SyncError(code=409, name=x)"},
        {"encryption reply", EncryptionResponse(SyncError(409, "x")).toString(),
         "EncryptionResponse(error=SyncError(code=409, name=x))"},
        {"absent list", PullResponse().toString(),
         "PullResponse(response=null, error=null, offset=null, hasMoreItems=false)"},
        {"empty list", PullResponse(std::vector<SyncItem>{}, std::nullopt, "o", true).toString(),
         "PullResponse(response=[], error=null, offset=o, hasMoreItems=true)"},
        {"push reply", PushResponse(std::nullopt, "o").toString(), "PushResponse(error=null, offset=o)"},
        {"tab deletion", TabSyncAction(ActionType::DELETE, "a", std::nullopt).toString(),
         "TabSyncAction(actionType=DELETE, uuid=a, item=null)"},
        {"password action masks", PasswordSyncAction(ActionType::REPLACE, "p1", kPassword).toString(),
         "PasswordSyncAction(actionType=REPLACE, uuid=p1, item=Password(uuid=p1, host=site, login=me, "
         "password=<masked>, updatedAtMs=9))"},
        {"bookmark action", BookmarkSyncAction(ActionType::CHANGE_UUID, "a", std::nullopt).toString(),
         "BookmarkSyncAction(actionType=CHANGE_UUID, uuid=a, item=null)"},
        {"history action", HistorySyncAction(ActionType::REPLACE, "a", std::nullopt).toString(),
         "HistorySyncAction(actionType=REPLACE, uuid=a, item=null)"},
        {"setting action", SettingSyncAction(ActionType::REPLACE, "a", std::nullopt).toString(),
         "SettingSyncAction(actionType=REPLACE, uuid=a, item=null)"},
        {"popup action", AllowedPopupWebsiteSyncAction(ActionType::DELETE, "a", std::nullopt).toString(),
         "AllowedPopupWebsiteSyncAction(actionType=DELETE, uuid=a, item=null)"},
        {"http action", AllowedHttpWebsiteSyncAction(ActionType::DELETE, "a", std::nullopt).toString(),
         "AllowedHttpWebsiteSyncAction(actionType=DELETE, uuid=a, item=null)"},
        {"scope result", scopeResult.toString(),
         "SyncScopeResult(scope=PASSWORDS, isSuccessful=false, shouldPerformCompleteResync=false, "
         "encryptionError=VALID_ENCRYPTION_KEY_NOT_FOUND)"},
        {"scope result without error", SyncScopeResult(SyncScope::TABS, true, true, std::nullopt).toString(),
         "SyncScopeResult(scope=TABS, isSuccessful=true, shouldPerformCompleteResync=true, "
         "encryptionError=null)"},
        {"empty result", SyncResult({}).toString(), "SyncResult(scopeResults=[])"},
        {"result", SyncResult({scopeResult, scopeResult}).toString(),
         "SyncResult(scopeResults=[" + scopeResult.toString() + ", " + scopeResult.toString() + "])"},
    });
}

// Record hashes combine field hashes in field order; an absent value counts as 0 and an empty list
// as 1.
TEST(SyncRecords, Hashes) {
    // Its hash feeds the expected hash of a SyncResult holding a list of one element.
    const auto scopeResult = SyncScopeResult(SyncScope::BOOKMARKS, true, false, std::nullopt);
    // SyncError(409, "x") matches 409 * 31 + 120, where 120 is the hash of "x". An
    // EncryptionResponse holding that error hashes to the same value, the hash of its only field,
    // and one without an error hashes to 0. The deleted item differs from the other only in its
    // last field, so only the final term of its hash changes.
    expectAll<int32_t>({
        {"sync error", SyncError(409, "x").hashCode(), 12799},
        {"encryption reply with error", EncryptionResponse(SyncError(409, "x")).hashCode(), 12799},
        {"encryption reply without error", EncryptionResponse().hashCode(), 0},
        {"sync item", SyncItem("u1", "bookmark", "{}").hashCode(), -1162078835},
        {"deleted sync item", SyncItem("u1", "bookmark", "{}", true).hashCode(), -1162078841},
        {"pull page of one error", PullResponse(std::nullopt, SyncError(409, "x")).hashCode(),
         util::combineHash(util::combineHash(util::combineHash(0, 12799), 0), 1237)},
        {"pull page of an empty list", PullResponse(std::vector<SyncItem>{}).hashCode(),
         util::combineHash(util::combineHash(util::combineHash(1, 0), 0), 1237)},
        {"result is its list's hash", SyncResult({scopeResult}).hashCode(),
         util::combineHash(1, scopeResult.hashCode())},
        {"empty result", SyncResult({}).hashCode(), 1},
    });
}

TEST(SyncRecords, ActionsEqualityAndCopies) {
    // The same three fields in two different kinds.
    const BookmarkSyncAction bookmarkDeletion(ActionType::DELETE, "a", std::nullopt);
    const PasswordSyncAction passwordDeletion(ActionType::DELETE, "a", std::nullopt);
    // Equality checks the kind as well as the fields, in both directions.
    EXPECT_FALSE(bookmarkDeletion.equals(passwordDeletion));
    EXPECT_FALSE(passwordDeletion.equals(bookmarkDeletion));
    EXPECT_TRUE(bookmarkDeletion.equals(BookmarkSyncAction(ActionType::DELETE, "a", std::nullopt)));
    // The action type takes part in equality.
    EXPECT_NE(bookmarkDeletion, BookmarkSyncAction(ActionType::REPLACE, "a", std::nullopt));
    // Every kind is an instance of the base SyncAction type.
    EXPECT_TRUE(passwordDeletion.isInstanceOf(SyncAction::staticType()));
    // The qualified name nests the kind under SyncAction, and the codec uses that same string as
    // its serial name.
    EXPECT_EQ(passwordDeletion.type().qualifiedName(),
              "com.kurno.sync.data.synchronization.SyncAction.PasswordSyncAction");
    EXPECT_EQ(PasswordSyncAction::codec()->layout().serialName(),
              "com.kurno.sync.data.synchronization.SyncAction.PasswordSyncAction");
    // Element names follow fields() order, which is the order copy takes its arguments in and the
    // order with<N> counts by.
    EXPECT_EQ(PasswordSyncAction::codec()->layout().elementNames(),
              (std::vector<std::string>{"actionType", "uuid", "item"}));

    const PasswordSyncAction replace(ActionType::REPLACE, "p1", kPassword);
    // copy rebuilds the action from all three fields; here only the item changes.
    const auto copied =
        replace.copy(replace.actionType(), replace.uuid(), entity::Password("p1", "s", "l", "new", 10));
    EXPECT_EQ(copied.actionType(), ActionType::REPLACE);
    EXPECT_EQ(copied.uuid(), "p1");
    EXPECT_EQ(copied.item()->password(), "new");
    // A copy without an item equals an action built directly with those fields.
    EXPECT_EQ(replace.copy(ActionType::DELETE, "x", std::nullopt),
              PasswordSyncAction(ActionType::DELETE, "x", std::nullopt));
    // with<2> replaces only the third field, the item, and keeps the type and the uuid.
    EXPECT_EQ(replace.with<2>(std::nullopt), PasswordSyncAction(ActionType::REPLACE, "p1", std::nullopt));

    const SyncItem item("u", "password", "plain");
    // withPayload gives the same item with only the payload swapped.
    EXPECT_EQ(item.withPayload("cipher"), SyncItem("u", "password", "cipher"));
    EXPECT_EQ(item.copy("v", "tab", "x", true), SyncItem("v", "tab", "x", true));
    // isDeleted takes part in equality.
    EXPECT_NE(item, SyncItem("u", "password", "plain", true));
    // component<2> is the payload, the third field.
    EXPECT_EQ(item.component<2>(), "plain");
}

TEST(SyncRecords, EnumerationsAndEntityNames) {
    // Ordinals are positions in declaration order, counted from 0.
    expectAll<int32_t>({
        {"PASSWORDS", util::enumOrdinal(SyncScope::PASSWORDS), 4},
        {"SETTINGS", util::enumOrdinal(SyncScope::SETTINGS), 2},
        {"CHANGE_UUID", util::enumOrdinal(ActionType::CHANGE_UUID), 2},
        {"ENCRYPTION_KEY_DISABLED", util::enumOrdinal(EncryptionError::ENCRYPTION_KEY_DISABLED), 1},
    });
    // enumValues lists constants in declaration order, with PASSWORDS last, hence its ordinal 4.
    EXPECT_EQ(util::enumValues<SyncScope>(),
              (std::vector{SyncScope::BOOKMARKS, SyncScope::HISTORY, SyncScope::SETTINGS, SyncScope::TABS,
                           SyncScope::PASSWORDS}));
    const auto& constant = util::enumConstant(ActionType::CHANGE_UUID);
    // enumConstant hands out one shared object per value, so two calls give the same pointer.
    EXPECT_EQ(constant.get(), util::enumConstant(ActionType::CHANGE_UUID).get());
    EXPECT_EQ(constant->toString(), "CHANGE_UUID");
    EXPECT_EQ(constant->ordinal(), 2);
    EXPECT_EQ(constant->type().qualifiedName(), "com.kurno.sync.data.synchronization.ActionType");
    // Constants of different values are unequal.
    EXPECT_FALSE(constant->equals(*util::enumConstant(ActionType::DELETE)));

    // Each entity name constant is its lower-case, underscore-separated string.
    EXPECT_EQ((std::vector{EntityTypeName::ALLOWED_HTTP_WEBSITE, EntityTypeName::ALLOWED_POPUP_WEBSITE,
                           EntityTypeName::BOOKMARK, EntityTypeName::HISTORY, EntityTypeName::PASSWORD,
                           EntityTypeName::SETTING, EntityTypeName::TAB}),
              (std::vector<std::string>{"allowed_http_website", "allowed_popup_website", "bookmark",
                                        "history", "password", "setting", "tab"}));
    // instance() returns the same shared object on every call.
    EXPECT_EQ(EntityTypeName::instance().get(), EntityTypeName::instance().get());
    EXPECT_EQ(EntityTypeName::instance()->type().qualifiedName(), "com.kurno.sync.data.EntityTypeName");
}

}  // namespace
