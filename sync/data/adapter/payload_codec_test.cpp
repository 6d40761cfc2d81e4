/*
 * Tests the payload layer end to end. It covers entity texts written and read back, and the
 * compact bookmark reader checked against the general JSON reader. It also covers the actions made
 * from sync items, the id a payload names, a payload reading kept on its item, and the JSON object
 * an item becomes for the push. The fixed entities kBookmark, kSetting and kPassword are shared
 * between tests, so their uuids and key text appear in expected items and ids.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sync/data/adapter/compact_bookmark_reader.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/adapter/payload_identity.h"
#include "sync/data/adapter/sync_item_actions.h"
#include "sync/data/adapter/sync_items.h"
#include "sync/data/json/json.h"
#include "sync/data/json/json_read_exception.h"

namespace com::kurno::sync::data::adapter {
namespace {

using synchronization::ActionType;
using synchronization::SyncItem;

// Has a parent, no icon and order 3; its uuid "b1" is the one expected throughout.
const entity::Bookmark kBookmark("b1", "Title", "https://a.example", std::nullopt, 1, 2, false, "parent", 3);
const entity::Setting kSetting("AD_BLOCK_ENABLED", entity::SettingType::BoolType, "true");
const entity::Password kPassword("p1", "a.example", "me", "s3cret", 5);

TEST(PayloadCodecTest, EntitiesTravelAsCompactJsonAndReadBack) {
    // The written form: keys in declared order, no white space.
    EXPECT_EQ(toJsonString(entity::History("h", "T", "https://h.example", 4)),
              R"({"uuid":"h","title":"T","url":"https://h.example","createdAtMs":4})");
    EXPECT_EQ(toBookmark(toJsonString(kBookmark)), kBookmark);
    EXPECT_EQ(toPassword(toJsonString(kPassword)), kPassword);
    EXPECT_EQ(toSetting(toJsonString(kSetting)), kSetting);
    const entity::Tab tab("t", "T", "https://t.example", "d", "Laptop", 2);
    EXPECT_EQ(toTab(toJsonString(tab)), tab);
    // Unknown keys are skipped when reading, even ones holding nested values.
    EXPECT_EQ(toAllowedHttpWebsite(R"({"host":"h.example","extra":{"x":[1]}})"),
              entity::AllowedHttpWebsite("h.example"));
    // Absent optional values are written as null, not left out.
    EXPECT_EQ(toJsonString(settings::NewsSettings(std::nullopt, "a", std::nullopt, {})),
              R"({"regionId":null,"areaId":"a","areaName":null,"categories":[]})");
    EXPECT_THROW(toHistory(R"({"uuid":"h","title":"T","url":"u"})"),
                 util::JsonReadException);  // a key is missing
    EXPECT_THROW(toAllowedPopupWebsite("not json"), util::JsonReadException);
}

// The compact reader takes the writer's own texts and leaves every other one to the general
// reader; whatever it takes, it reads exactly as the general reader does.
TEST(PayloadCodecTest, TheCompactBookmarkReaderTakesOnlyTheWritersFormAndReadsItAlike) {
    // Pushes the compact form to its limits. It has texts with bytes above 0x7F and the byte 0x7F
    // itself, which the reader does not count as a control byte. It also has an empty url, a
    // negative time, an 18-digit time just under the digit limit, a folder without a parent, and
    // the least int32 order.
    const entity::Bookmark unusual("f\xC3\xA9", "\xF0\x9F\x93\x9A Caf\xC3\xA9 / \x7F", "",
                                   "https://i.example/x.png", -5, 999'999'999'999'999'999, true, std::nullopt,
                                   INT32_MIN);
    const std::string plain = toJsonString(kBookmark);
    // Texts in the writer's form that differ only in the title's value.
    const auto withTitle = [&](const std::string& title) {
        return R"({"uuid":"b1","title":)" + title + R"(,"url":"u","iconUrl":null,"createdAtMs":1,)" +
               R"("updatedAtMs":2,"isFolder":false,"parentFolderUuid":"p","order":3})";
    };
    // Texts that differ only in order, the last value, so only the closing brace follows it.
    const auto withOrder = [&](const std::string& order) {
        return R"({"uuid":"b1","title":"T","url":"u","iconUrl":null,"createdAtMs":1,"updatedAtMs":2,)"
               R"("isFolder":false,"parentFolderUuid":"p","order":)" +
               order + "}";
    };
    const struct {
        std::string text;
        // The remaining texts fail on shape: trailing white space, a missing closing brace, a
        // missing iconUrl, swapped keys, and a createdAtMs of 19 digits even though it lies within
        // int64.
        bool compact;
    } cases[] = {
        {plain, true},
        {toJsonString(unusual), true},
        {withTitle(R"("T")"), true},
        {withTitle(R"("a \"quoted\" title")"), false},
        {withTitle(R"("\u00e9")"), false},
        {withTitle("\"bad \xFF byte\""), false},
        {withTitle("\"surrogate \xED\xA0\x80\""), false},
        {withTitle("\"tab\there\""), false},
        {withTitle("null"), false},
        {withTitle("7"), false},
        {withOrder("-2147483648"), true},
        {withOrder("2147483647"), true},
        {withOrder("2147483648"), false},
        {withOrder("-0"), false},
        {withOrder("007"), false},
        {withOrder("3.0"), false},
        {withOrder("3e0"), false},
        {withOrder("3 "), false},
        {plain + " ", false},
        {plain.substr(0, plain.size() - 1), false},
        {R"({"uuid":"b1","title":"T","url":"u","createdAtMs":1,"updatedAtMs":2,"isFolder":false,)"
         R"("parentFolderUuid":"p","order":3})",
         false},
        {R"({"title":"T","uuid":"b1","url":"u","iconUrl":null,"createdAtMs":1,"updatedAtMs":2,)"
         R"("isFolder":false,"parentFolderUuid":"p","order":3})",
         false},
        {R"({"uuid":"b1","title":"T","url":"u","iconUrl":null,"createdAtMs":9223372036854775807,)"
         R"("updatedAtMs":2,"isFolder":false,"parentFolderUuid":"p","order":3})",
         false},
    };
    // Both readers read each text. A general failure is caught so that the compact reader's answer
    // is still checked.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        std::optional<entity::Bookmark> general;
        try {
            general = util::json().decodeFromString<entity::Bookmark>(each.text);
        } catch (const util::JsonReadException&) {}
        const auto compact = readCompactBookmark(each.text);
        EXPECT_EQ(compact.has_value(), each.compact);
        if (compact) {
            // Whenever the compact reader reads a text, the general reader must have read the same
            // bookmark from it.
            EXPECT_EQ(compact, general);
        }
        // toBookmark must behave exactly like the general reader, reading or throwing on the same
        // texts.
        if (general) {
            EXPECT_EQ(toBookmark(each.text), *general);
        } else {
            EXPECT_THROW(toBookmark(each.text), util::JsonReadException);
        }
    }
    // The unusual bookmark survives the writer and the compact reader field for field.
    EXPECT_EQ(readCompactBookmark(toJsonString(unusual)), unusual);
}

// The action type follows the deleted flag alone. The item is present only when the entity name
// equals "bookmark" exactly and the payload reads; no case folding or trimming is done.
TEST(PayloadCodecTest, SyncItemsBecomeActionsByTheirDeletedFlagAndEntityName) {
    const std::string bookmarkJson = toJsonString(kBookmark);
    const std::string settingJson = toJsonString(kSetting);
    const struct {
        const char* name;
        SyncItem item;
        ActionType type;
        bool hasItem;
    } bookmarks[] = {
        {"deleted, empty payload", SyncItem("b1", "bookmark", "", true), ActionType::DELETE, false},
        {"deleted, readable payload", SyncItem("b1", "bookmark", bookmarkJson, true), ActionType::DELETE,
         true},
        {"unreadable payload", SyncItem("b1", "bookmark", R"({"uuid":"b1"})", false), ActionType::REPLACE,
         false},
        {"other entity", SyncItem("b1", "password", bookmarkJson, false), ActionType::REPLACE, false},
        {"entity in other case", SyncItem("b1", "Bookmark", bookmarkJson, false), ActionType::REPLACE, false},
        {"entity with a trailing blank", SyncItem("b1", "bookmark ", bookmarkJson, true), ActionType::DELETE,
         false},
        {"readable", SyncItem("b1", "bookmark", bookmarkJson, false), ActionType::REPLACE, true},
    };
    // Each case still gives an action with the item's uuid; only the type and the presence of the
    // item vary.
    for (const auto& each : bookmarks) {
        const auto action = toBookmarkSyncAction(each.item);
        EXPECT_EQ(action.actionType(), each.type) << each.name;
        EXPECT_EQ(action.uuid(), "b1") << each.name;
        EXPECT_EQ(action.item().has_value(), each.hasItem) << each.name;
    }

    const auto deletedSetting =
        toSettingSyncAction(SyncItem("AD_BLOCK_ENABLED", "setting", settingJson, true));
    // Setting actions are REPLACE even when the item is marked deleted, and they still carry the
    // payload's setting.
    EXPECT_EQ(deletedSetting.actionType(), ActionType::REPLACE);
    EXPECT_EQ(deletedSetting.item(), kSetting);
    // An empty payload gives an action without a setting.
    EXPECT_EQ(toSettingSyncAction(SyncItem("k", "setting", "", true)).item(), std::nullopt);

    const std::string site = R"({"host":"s.example"})";
    // A deleted popup item gives DELETE and still carries the website read from its payload.
    EXPECT_EQ(toAllowedPopupWebsiteSyncAction(SyncItem("s", "allowed_popup_website", site, true)),
              synchronization::AllowedPopupWebsiteSyncAction(ActionType::DELETE, "s",
                                                             entity::AllowedPopupWebsite("s.example")));
    EXPECT_EQ(toAllowedHttpWebsiteSyncAction(SyncItem("s", "allowed_http_website", site, false)),
              synchronization::AllowedHttpWebsiteSyncAction(ActionType::REPLACE, "s",
                                                            entity::AllowedHttpWebsite("s.example")));
    // The entity name must match the action's own kind: a popup item read as an http action gives
    // no item.
    EXPECT_EQ(toAllowedHttpWebsiteSyncAction(SyncItem("s", "allowed_popup_website", site, false)).item(),
              std::nullopt);
}

TEST(PayloadCodecTest, OnlyReadablePasswordItemsGiveAPassword) {
    const std::string json = toJsonString(kPassword);
    EXPECT_EQ(toPassword(SyncItem("p1", "password", json, true)), kPassword);  // the flag is not consulted
    // A different entity name or an unreadable payload gives no password.
    EXPECT_EQ(toPassword(SyncItem("p1", "bookmark", json, false)), std::nullopt);
    EXPECT_EQ(toPassword(SyncItem("p1", "password", "{", false)), std::nullopt);
}

TEST(PayloadCodecTest, APayloadNamesTheIdOfItsEntityWhenItReads) {
    // The id comes from the payload: uuid fields, the setting's key text, or a website's host. It
    // never comes from the item's own uuid, here "x". A deleted item still names its id.
    const struct {
        SyncItem item;
        std::optional<std::string> id;
    } cases[] = {
        {toSyncItem(kBookmark), "b1"},
        {toSyncItem(kPassword), "p1"},
        {toSyncItem(kSetting), "AD_BLOCK_ENABLED"},
        {SyncItem("x", "history", toJsonString(entity::History("h", "T", "https://h.example", 4))), "h"},
        {SyncItem("x", "tab", toJsonString(entity::Tab("t", "T", "https://t.example", "d", "L", 2))), "t"},
        {SyncItem("x", "allowed_popup_website", R"({"host":"p.example"})"), "p.example"},
        {SyncItem("x", "allowed_http_website", R"({"host":"h.example"})", true), "h.example"},
        {SyncItem("p1", "password", "", true), std::nullopt},
        {SyncItem("p1", "password", "enciphered", false), std::nullopt},
        {SyncItem("b1", "zzz", toJsonString(kBookmark), false), std::nullopt},
        {SyncItem("x", "allowed_http_website", toJsonString(kBookmark), false), std::nullopt},
    };
    // Empty or unreadable payloads, an unknown entity name, and a payload shaped as another entity
    // give none.
    for (const auto& each : cases)
        EXPECT_EQ(idNamedByPayload(each.item), each.id) << each.item.entity() << " " << each.item.uuid();
}

// The identity check reads a pulled payload once; the actions made of the item take that reading
// rather than the payload's text, and an item copied with another payload forgets it.
TEST(PayloadCodecTest, APayloadReadOnceIsKeptForItsActions) {
    const entity::Bookmark other("b1", "Other", "https://o.example", std::nullopt, 1, 2, false, "parent", 3);
    // withPayloadRead reads the payload and keeps the resulting bookmark on the item.
    const SyncItem read = withPayloadRead(toSyncItem(kBookmark));
    ASSERT_NE(read.payloadReadAs<entity::Bookmark>(), nullptr);
    EXPECT_EQ(*read.payloadReadAs<entity::Bookmark>(), kBookmark);
    // A kept reading is found only under its own type; any other type gives null.
    EXPECT_EQ(read.payloadReadAs<entity::Setting>(), nullptr);
    EXPECT_EQ(read, toSyncItem(kBookmark));  // the reading is not part of the item's value

    // The kept reading deliberately differs from the payload's text, and the action takes the
    // reading.
    const SyncItem keptOther = SyncItem(toSyncItem(kBookmark)).withPayloadReading(other);
    EXPECT_EQ(toBookmarkSyncAction(keptOther).item(), other);
    // idNamedByPayload also takes the kept reading, so it gives "b2" while the payload says "b1".
    EXPECT_EQ(
        idNamedByPayload(SyncItem(toSyncItem(kBookmark))
                             .withPayloadReading(entity::Bookmark("b2", "T", "https://a.example",
                                                                  std::nullopt, 1, 2, false, "parent", 3))),
        "b2");
    // Replacing the payload drops the reading, which might no longer match it.
    EXPECT_EQ(keptOther.withPayload(toJsonString(kBookmark)).payloadReadAs<entity::Bookmark>(), nullptr);

    // An unreadable payload or an unknown entity name leaves no reading.
    EXPECT_EQ(withPayloadRead(SyncItem("b1", "bookmark", "{", false)).payloadReadAs<entity::Bookmark>(),
              nullptr);
    EXPECT_EQ(
        withPayloadRead(SyncItem("b1", "zzz", toJsonString(kBookmark))).payloadReadAs<entity::Bookmark>(),
        nullptr);
}

TEST(PayloadCodecTest, EntitiesBecomeSyncItems) {
    // Items made from entities take their uuid from the entity, the entity's name and its payload
    // text, and are not marked deleted.
    EXPECT_EQ(toSyncItem(kBookmark), SyncItem("b1", "bookmark", toJsonString(kBookmark), false));
    // With true as the second argument, the item still compares equal to one whose deleted flag is
    // false.
    EXPECT_EQ(toSyncItem(kPassword, true), SyncItem("p1", "password", toJsonString(kPassword), false));
    EXPECT_EQ(toSyncItem(kSetting), SyncItem("AD_BLOCK_ENABLED", "setting", toJsonString(kSetting), false));
}

// A reading kept on the item must be what its payload reads as: the merge takes one for the other.
constexpr char kEscapedText[] = "quote\" \\ tab\t nul\0 end";

// toSyncItemKeepingReading gives the same item value as toSyncItem. It keeps a reading only when
// every text of the bookmark is well-formed UTF-8, and that reading must equal what toBookmark
// reads back. Escapes, the embedded nul kept by sizeof - 1, and wide characters are all kept; a
// malformed title, icon or parent are not.
TEST(PayloadCodecTest, ABookmarkKeptAsItsItemsReadingIsWhatThePayloadReadsAs) {
    const struct {
        const char* name;
        entity::Bookmark bookmark;
        bool kept;
    } cases[] = {
        {"plain", kBookmark, true},
        {"no parent, icon, extreme times",
         entity::Bookmark("b2", "", "", "https://i.example/x.ico", INT64_MIN, INT64_MAX, true, std::nullopt,
                          INT32_MIN),
         true},
        {"escapes and wide characters",
         entity::Bookmark("b3",
                          std::string(kEscapedText, sizeof kEscapedText - 1) + "\u2028 \xF0\x9F\x93\x9A",
                          "u\n", std::nullopt, 0, 0, false, "p", 0),
         true},
        {"malformed title", entity::Bookmark("b4", "bad \xC3", "u", std::nullopt, 0, 0, false, "p", 0),
         false},
        {"malformed icon", entity::Bookmark("b5", "t", "u", "\xFF", 0, 0, false, "p", 0), false},
        {"malformed parent", entity::Bookmark("b6", "t", "u", std::nullopt, 0, 0, false, "\xED\xA0\x80", 0),
         false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const SyncItem item = toSyncItemKeepingReading(each.bookmark);
        EXPECT_EQ(item, toSyncItem(each.bookmark));
        const auto* kept = item.payloadReadAs<entity::Bookmark>();
        // ASSERT, so that a missing reading stops the case before it is dereferenced.
        ASSERT_EQ(kept != nullptr, each.kept);
        if (kept) {
            EXPECT_EQ(*kept, toBookmark(item.payload()));
        }
    }
}

TEST(PayloadCodecTest, ASyncItemBecomesAJsonObjectForThePush) {
    // The payload stays a string in the tree rather than a nested object, and the deleted flag
    // becomes is_deleted.
    const auto tree = toJsonElement(SyncItem("u", "tab", "{\"a\":1}", true));
    ASSERT_TRUE(tree.is_object());
    EXPECT_EQ(tree.at("uuid"), "u");
    EXPECT_EQ(tree.at("entity"), "tab");
    EXPECT_EQ(tree.at("payload"), "{\"a\":1}");
    EXPECT_EQ(tree.at("is_deleted"), true);
}

}  // namespace
}  // namespace com::kurno::sync::data::adapter
