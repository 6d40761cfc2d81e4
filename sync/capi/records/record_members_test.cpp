/*
 * Tests the records of the data table through the C API: exact text forms, masking of secrets,
 * root-folder flags, the adapters that turn settings and stored rows into sync items, setting key
 * names, hashes, list sharing, action kinds and equality, and quiet failure of parsers on
 * malformed JSON. Each test builds records with the table's create entries, wraps each handle in
 * Owned, and reads results through getters, textOf and take. Records compare by value through
 * equals and hashCode, while a list given to a record stays the very object the host holds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "libkurnosync_api.h"
#include "sync/capi/frame/handle.h"
#include "sync/capi/table_test_support.h"
#include "sync/data/settings/setting_key.h"
#include "sync/store/settings/setting.h"
#include "testing/host/scoped_logger.h"

namespace com::kurno::sync::capi {
namespace {

using namespace test_support;

// Shorthands for the entity and synchronization families of the data table, used by the tests
// below.
const auto& kEntity() {
    return kData().entity;
}
const auto& kSync() {
    return kData().synchronization;
}

// Each record's text form is compared character for character; the SyncItem form alone quotes its
// texts, breaks lines inside its parentheses and prints <masked> in place of the payload.
TEST(RecordMembers, TextFormsAreExact) {
    const auto& http = kUtil().http;
    // Arguments follow the field order the expected text lists: uuid, title, url, iconUrl,
    // createdAtMs, updatedAtMs, isFolder, parentFolderUuid, order; each nullptr prints as null.
    Owned bookmark(kEntity().Bookmark.create("u1", "T", "https://e.x", nullptr, 1, 2, false, nullptr, 3));
    Owned del(kSync().ActionType.DELETE());
    // {nullptr} passes an absent item, which the text form shows as item=null.
    Owned action(kSync().SyncAction.BookmarkSyncAction.create({del.ref()}, "x", {nullptr}));
    Owned passwords(kSync().SyncScope.PASSWORDS());
    Owned scopeResult(kSync().SyncScopeResult.create({passwords.ref()}, true, false, {nullptr}));
    Owned item(kSync().SyncItem.create("u", "password", "{\"password\":\"hunter2\"}", true));
    Owned area(kData().settings.NewsArea.create("a", "b"));
    Owned category(kData().settings.NewsCategory.create("a", "b", true, 3));
    Owned categories(kUtil().newList());
    // regionId, areaId and areaName are absent and categories is an empty list, which prints as
    // categories=[].
    Owned news(kData().settings.NewsSettings.create(nullptr, nullptr, nullptr, {categories.ref()}));
    Owned device(kData().provider.DeviceInfo.create("a", "b"));
    Owned tabs(kUtil().newList());
    Owned remote(kData().provider.RemoteDevice.create({device.ref()}, {tabs.ref()}));
    // A negative code and an absent message both print as they are.
    Owned error(http.HttpError.create(-1, nullptr));
    const std::vector<std::pair<void*, std::string>> cases{
        {bookmark.ref(),
         "Bookmark(uuid=u1, title=T, url=https://e.x, iconUrl=null, createdAtMs=1, updatedAtMs=2, "
         "isFolder=false, "
         "parentFolderUuid=null, order=3)"},
        {action.ref(), "BookmarkSyncAction(actionType=DELETE, uuid=x, item=null)"},
        {scopeResult.ref(),
         "SyncScopeResult(scope=PASSWORDS, isSuccessful=true, shouldPerformCompleteResync=false, "
         "encryptionError=null)"},
        {item.ref(), "SyncItem(\nuuid='u', entity='password', payload=<masked>, isDeleted=true\n)"},
        {area.ref(), "NewsArea(areaId=a, areaName=b)"},
        {category.ref(), "NewsCategory(id=a, title=b, isEnabled=true, order=3)"},
        {news.ref(), "NewsSettings(regionId=null, areaId=null, areaName=null, categories=[])"},
        {remote.ref(),
         "RemoteDevice(deviceInfo=DeviceInfo(deviceUuid=a, deviceVisibleName=b), remoteTabs=[])"},
        {error.ref(), "HttpError(code=-1, message=null)"},
    };
    // Any mismatch reports the actual text next to the expected one.
    for (const auto& [ref, text] : cases) {
        EXPECT_EQ(textOf(ref), text);
    }
}

// The password is hidden from textOf and from toString, yet get_password and component4, its
// fourth field, hand back the plain text.
TEST(RecordMembers, SecretsAreMaskedInTextFormsButHandedOutByGetters) {
    Owned password(kEntity().Password.create("p", "h", "l", "hunter2", 5));
    EXPECT_EQ(textOf(password.ref()).find("hunter2"), std::string::npos);
    EXPECT_EQ(take(kEntity().Password.toString({password.ref()})).find("hunter2"), std::string::npos);
    EXPECT_EQ(take(kEntity().Password.get_password({password.ref()})), "hunter2");
    EXPECT_EQ(take(kEntity().Password.component4({password.ref()})), "hunter2");
    Owned item(kSync().SyncItem.create("u", "password", "{\"password\":\"hunter2\"}", false));
    // The masking also covers a SyncItem's payload when that payload is a JSON text holding the
    // secret.
    EXPECT_EQ(take(kSync().SyncItem.toString({item.ref()})).find("hunter2"), std::string::npos);
}

TEST(RecordMembers, RootFlagsCompareTheUuidExactlyAndIgnoreIsFolder) {
    struct Case {
        const char* uuid;
        bool isFolder;
        bool alternateRoot;
        bool bookmarksRoot;
    };
    // Rows cover both truth values of isFolder for the root uuid, the alternate root, the
    // bookmarks bar uuid which sets neither flag, and two near misses, one with a trailing space
    // and one a digit short, which must match neither root.
    const Case cases[] = {
        {"11111111-1111-1111-1111-000000000000", true, false, true},
        {"11111111-1111-1111-1111-000000000000", false, false, true},
        {"11111111-1111-1111-1111-111111111111", true, true, false},
        {"11111111-1111-1111-1111-222222222222", true, false, false},
        {"11111111-1111-1111-1111-000000000000 ", true, false, false},
        {"11111111-1111-1111-1111-00000000000", true, false, false},
    };
    const auto& bookmark = kEntity().Bookmark;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.uuid + "' isFolder " + (c.isFolder ? "true" : "false"));
        Owned record(bookmark.create(c.uuid, "t", "u", nullptr, 1, 2, c.isFolder, nullptr, 0));
        EXPECT_EQ(bookmark.get_isAlternateRootFolder({record.ref()}), c.alternateRoot);
        EXPECT_EQ(bookmark.get_isBookmarksRootFolder({record.ref()}), c.bookmarksRoot);
    }
    // The three uuid constants are pinned to the literals the cases above rely on.
    EXPECT_EQ(take(kData().get_ROOT_FOLDER_UUID()), "11111111-1111-1111-1111-000000000000");
    EXPECT_EQ(take(kData().get_ALTERNATE_ROOT_FOLDER_UUID()), "11111111-1111-1111-1111-111111111111");
    EXPECT_EQ(take(kData().get_DESKTOP_BOOKMARKS_BAR_UUID()), "11111111-1111-1111-1111-222222222222");
}

// toSyncItem keys the item by the setting's key, tags it entity "setting", carries toJsonString_6
// of the setting as its payload and marks it not deleted; two conversions of one setting compare
// equal.
TEST(RecordMembers, ASettingBecomesASyncItemKeyedByItsKey) {
    const auto& adapter = kData().adapter;
    Owned boolType(kEntity().SettingType.BoolType());
    Owned setting(kEntity().Setting.create("AD_BLOCK_ENABLED", {boolType.ref()}, "true"));
    Owned item(adapter.toSyncItem({setting.ref()}));
    Owned again(adapter.toSyncItem({setting.ref()}));
    const auto& syncItem = kSync().SyncItem;
    EXPECT_EQ(take(syncItem.get_uuid({item.ref()})), "AD_BLOCK_ENABLED");
    EXPECT_EQ(take(syncItem.get_entity({item.ref()})), "setting");
    EXPECT_EQ(take(syncItem.get_payload({item.ref()})), take(adapter.toJsonString_6({setting.ref()})));
    EXPECT_FALSE(syncItem.get_isDeleted({item.ref()}));
    EXPECT_TRUE(syncItem.equals({item.ref()}, {again.ref()}));
}

TEST(RecordMembers, AStoredSettingRowTravelsWithItsPayloadUnchanged) {
    const std::string payload = R"({"key":"FONT_SIZE","type":"StringType","value":"LARGE"})";
    // The row is a store::settings::Setting put into a fresh handle; toSyncItem_4 takes its key as
    // the uuid.
    Owned row(newHandle(std::make_shared<const store::settings::Setting>("FONT_SIZE", payload)));
    Owned item(kData().adapter.toSyncItem_4({row.ref()}));
    EXPECT_EQ(textOf(item.ref()),
              "SyncItem(\nuuid='FONT_SIZE', entity='setting', payload=<masked>, isDeleted=false\n)");
    // The stored payload text comes back byte for byte, not parsed and encoded again.
    EXPECT_EQ(take(kSync().SyncItem.get_payload({item.ref()})), payload);
}

TEST(RecordMembers, EachSettingKeyConstantNamesItsKey) {
    const auto& settingKey = kData().settings.SettingKey;
    // The table's SettingKey members, starting at AD_BLOCK_ENABLED, are read as a run of 30 getter
    // pointers in the enumeration's order, so entry n must name the enumerator with value n and
    // print as that name.
    const auto* entries =
        reinterpret_cast<libkurnosync_kref_com_kurno_sync_data_settings_SettingKey (*const*)()>(
            &settingKey.AD_BLOCK_ENABLED);
    for (int n = 0; n < 30; ++n) {
        Owned key(entries[n]());
        const std::string name = take(settingKey.get_key({key.ref()}));
        EXPECT_EQ(name, util::enumName(static_cast<data::settings::SettingKey>(n))) << n;
        EXPECT_EQ(textOf(key.ref()), name) << n;
    }
    // The first and last members are also checked by their own names, pinning both ends of the
    // run.
    Owned first(settingKey.AD_BLOCK_ENABLED());
    EXPECT_EQ(take(settingKey.get_key({first.ref()})), "AD_BLOCK_ENABLED");
    Owned last(settingKey.CLEAR_HISTORY_ON_EXIT_ENABLED());
    EXPECT_EQ(take(settingKey.get_key({last.ref()})), "CLEAR_HISTORY_ON_EXIT_ENABLED");
}

TEST(RecordMembers, HashesTheEntriesComputeThemselves) {
    Owned device(kData().provider.DeviceInfo.create("a", "b"));
    // 3105 is 31 × 97 + 98: the code of "a" times 31 plus the code of "b", the same for both
    // records of two texts.
    EXPECT_EQ(kData().provider.DeviceInfo.hashCode({device.ref()}), 3105);
    Owned area(kData().settings.NewsArea.create("a", "b"));
    EXPECT_EQ(kData().settings.NewsArea.hashCode({area.ref()}), 3105);
    // A sync result hashes as the list it holds.
    Owned list(kUtil().newList());
    Owned tabs(kSync().SyncScope.TABS());
    Owned scopeResult(kSync().SyncScopeResult.create({tabs.ref()}, true, false, {nullptr}));
    kUtil().addToList({list.ref()}, {scopeResult.ref()});
    Owned result(kSync().SyncResult.create({list.ref()}));
    EXPECT_EQ(kSync().SyncResult.hashCode({result.ref()}), objectOf(list.ref())->hashCode());
    // A list of one element hashes as 31 × 1 plus the element's hash, so the result equals 31 plus
    // the scope result's hash.
    EXPECT_EQ(kSync().SyncResult.hashCode({result.ref()}),
              31 + kSync().SyncScopeResult.hashCode({scopeResult.ref()}));
}

TEST(RecordMembers, ARecordKeepsTheListItWasGiven) {
    const auto& sync = kSync();
    Owned list(kUtil().newList());
    Owned result(sync.SyncResult.create({list.ref()}));
    Owned back(sync.SyncResult.get_scopeResults({result.ref()}));
    // The getter answers the very list object passed to create, not a copy of it.
    EXPECT_EQ(objectOf(back.ref()), objectOf(list.ref()));
    // Elements the host adds later are the record's too.
    Owned history(sync.SyncScope.HISTORY());
    Owned scopeResult(sync.SyncScopeResult.create({history.ref()}, false, true, {nullptr}));
    kUtil().addToList({list.ref()}, {scopeResult.ref()});
    EXPECT_EQ(kUtil().listSize({back.ref()}), 1);
    EXPECT_EQ(textOf(result.ref()),
              "SyncResult(scopeResults=[SyncScopeResult(scope=HISTORY, isSuccessful=false, "
              "shouldPerformCompleteResync=true, encryptionError=null)])");

    Owned categories(kUtil().newList());
    Owned news(kData().settings.NewsSettings.create("r", nullptr, nullptr, {categories.ref()}));
    // component4 of NewsSettings is its categories list, again the same object the host made.
    Owned newsCategories(kData().settings.NewsSettings.component4({news.ref()}));
    EXPECT_EQ(objectOf(newsCategories.ref()), objectOf(categories.ref()));
    Owned category(kData().settings.NewsCategory.create("c", "Cars", true, 1));
    kUtil().addToList({categories.ref()}, {category.ref()});
    // The JSON is written after the category was added to the host's list, so it shows that
    // category.
    EXPECT_EQ(take(kData().adapter.toJsonString_8({news.ref()})),
              R"({"regionId":"r","areaId":null,"areaName":null,)"
              R"("categories":[{"id":"c","title":"Cars","isEnabled":true,"order":1}]})");
}

TEST(RecordMembers, TheBareSyncActionIsNoneOfTheKinds) {
    const auto& action = kSync().SyncAction;
    // A SyncAction made by the base create is an instance of SyncAction yet of none of the seven
    // kinds.
    Owned bare(action.create());
    EXPECT_TRUE(api().IsInstance(bare.ref(), action._type()));
    for (const auto* kind : {action.AllowedHttpWebsiteSyncAction._type(),
                             action.AllowedPopupWebsiteSyncAction._type(), action.BookmarkSyncAction._type(),
                             action.HistorySyncAction._type(), action.PasswordSyncAction._type(),
                             action.SettingSyncAction._type(), action.TabSyncAction._type()}) {
        EXPECT_FALSE(api().IsInstance(bare.ref(), kind));
    }
}

TEST(RecordMembers, ActionsFromTwoHandlesOfOneConstantAreEqual) {
    const auto& kind = kSync().SyncAction.PasswordSyncAction;
    // Two separate handles of the one REPLACE constant; the two actions must still be equal and
    // hash alike, so equality goes by the constant, not by the handle.
    Owned first(kSync().ActionType.REPLACE());
    Owned second(kSync().ActionType.REPLACE());
    Owned password(kEntity().Password.create("p", "h", "l", "s", 1));
    Owned a(kind.create({first.ref()}, "p", {password.ref()}));
    Owned b(kind.create({second.ref()}, "p", {password.ref()}));
    EXPECT_TRUE(kind.equals({a.ref()}, {b.ref()}));
    EXPECT_EQ(kind.hashCode({a.ref()}), kind.hashCode({b.ref()}));
}

// Payloads and records hold passwords: no failure line of a parser or a codec carries a byte of
// its input.
TEST(RecordMembers, MalformedInputsFailWithoutQuotingThem) {
    // The marker sits in each input, so any echo of the input in a log line is found.
    const std::string marker = "s3cr3t-marker";
    // An unterminated object, an object without the expected fields, an array, a bare JSON string
    // and a bare word: none is a valid record.
    const std::vector<std::string> inputs{
        "{\"password\":\"" + marker + "\"",
        "{\"uuid\":\"" + marker + "\"}",
        "[\"" + marker + "\"]",
        "\"" + marker + "\"",
        marker,
    };
    const auto& adapter = kData().adapter;
    const std::vector<std::pair<std::string, std::function<void*(const char*)>>> parsers{
        {"toAllowedHttpWebsite", [&](const char* p) { return adapter.toAllowedHttpWebsite(p).ref; }},
        {"toAllowedPopupWebsite", [&](const char* p) { return adapter.toAllowedPopupWebsite(p).ref; }},
        {"toBookmark", [&](const char* p) { return adapter.toBookmark(p).ref; }},
        {"toHistory", [&](const char* p) { return adapter.toHistory(p).ref; }},
        {"toPassword_2", [&](const char* p) { return adapter.toPassword_2(p).ref; }},
        {"toSetting", [&](const char* p) { return adapter.toSetting(p).ref; }},
        {"toTab", [&](const char* p) { return adapter.toTab(p).ref; }},
    };
    for (const auto& input : inputs) {
        for (const auto& [name, parse] : parsers) {
            SCOPED_TRACE(name + " of " + input);
            ::kurno::testing::ScopedLogger logs;
            // Each parser answers NULL and logs exactly one line, which must not contain the
            // marker.
            EXPECT_EQ(parse(input.c_str()), nullptr);
            ASSERT_EQ(logs.recorder().events().size(), 1U);
            EXPECT_EQ(logs.recorder().events()[0].message.find(marker), std::string::npos);
        }
        SCOPED_TRACE("toPassword of an item with " + input);
        ::kurno::testing::ScopedLogger logs;
        // toPassword of a SyncItem with such a payload also answers NULL, but logs nothing at all.
        Owned item(kSync().SyncItem.create("u", "password", input.c_str(), false));
        EXPECT_EQ(adapter.toPassword({item.ref()}).ref, nullptr);
        EXPECT_TRUE(logs.recorder().events().empty());
    }
}

}  // namespace
}  // namespace com::kurno::sync::capi
