// Every record of the data layer through its shared codec object, as hosts reach records
// through the C interface: the codec must build, and a record's JSON must read and write back
// unchanged, nested records included.

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "sync/data/encryption/encryption_response.h"
#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/device_info.h"
#include "sync/data/entity/history.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/remote_device.h"
#include "sync/data/entity/setting.h"
#include "sync/data/entity/tab.h"
#include "sync/data/http/http_error.h"
#include "sync/data/http/http_response.h"
#include "sync/data/http/http_response_body.h"
#include "sync/data/json/json.h"
#include "sync/data/json/json_codec.h"
#include "sync/data/settings/news_area.h"
#include "sync/data/settings/news_category.h"
#include "sync/data/settings/news_settings.h"
#include "sync/data/synchronization/pull_response.h"
#include "sync/data/synchronization/push_response.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/data/synchronization/sync_error.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/data/synchronization/sync_result.h"
#include "sync/data/synchronization/sync_scope_result.h"

namespace {

namespace sync = com::kurno::sync;
namespace util = sync::util;
using namespace sync::data::entity;
using namespace sync::data::synchronization;
using namespace sync::data::settings;
using sync::data::encryption::EncryptionResponse;
using util::http::HttpError;
using util::http::HttpResponse;
using util::http::HttpResponseBody;

// One record of each type in its exact written form: every key in declared order, compact.
template <class T>
constexpr std::string_view kSample = "";

// Named so the Tab specialization can refer to it. The RemoteDevice and TabSyncAction samples
// repeat the same object inline, so a change to Tab's layout means editing them as well.
constexpr std::string_view kTab =
    R"({"uuid":"t1","title":"Tab","url":"https://t","deviceUuid":"d1","deviceVisibleName":"Laptop","order":2})";
// Carries a positive and a negative timestamp, so signed 64-bit numbers must round-trip. The
// BookmarkSyncAction sample embeds the same text inline.
constexpr std::string_view kBookmark =
    R"({"uuid":"b1","title":"T","url":"https://x","iconUrl":"https://x/i.png","createdAtMs":1,"updatedAtMs":-2,"isFolder":false,"parentFolderUuid":"p","order":3})";

// Every type in AllRecords needs a specialization like these. A missing one leaves the empty
// primary value, and the typed test stops at its empty-sample assertion.
template <>
constexpr std::string_view kSample<AllowedHttpWebsite> = R"({"host":"example.com"})";
template <>
constexpr std::string_view kSample<AllowedPopupWebsite> = R"({"host":"popups.example"})";
template <>
constexpr std::string_view kSample<Bookmark> = kBookmark;
template <>
constexpr std::string_view kSample<DeviceInfo> = R"({"deviceUuid":"d1","deviceVisibleName":"Laptop"})";
// createdAtMs is the largest 64-bit value, which a double cannot hold exactly, so reading and
// writing must keep full integer precision.
template <>
constexpr std::string_view kSample<History> =
    R"({"uuid":"h1","title":"H","url":"https://h","createdAtMs":9223372036854775807})";
// The escaped quote inside the password checks that writing escapes it exactly the way the sample
// spells it.
template <>
constexpr std::string_view kSample<Password> =
    R"({"uuid":"p1","host":"site","login":"me","password":"pw\"1","updatedAtMs":5})";
// A nested record plus a list of records. The second tab has empty texts and order zero, so empty
// values must also be written back unchanged.
template <>
constexpr std::string_view kSample<RemoteDevice> =
    R"({"deviceInfo":{"deviceUuid":"d1","deviceVisibleName":"Laptop"},"remoteTabs":[{"uuid":"t1","title":"Tab","url":"https://t","deviceUuid":"d1","deviceVisibleName":"Laptop","order":2},{"uuid":"t2","title":"","url":"","deviceUuid":"d1","deviceVisibleName":"Laptop","order":0}]})";
// A null value is written as null, not left out.
template <>
constexpr std::string_view kSample<Setting> = R"({"key":"FONT_SIZE","type":"StringType","value":null})";
template <>
constexpr std::string_view kSample<Tab> = kTab;
// payload is JSON carried as a string, so its quotes are escaped in the outer text; is_deleted
// again uses a snake_case key.
template <>
constexpr std::string_view kSample<SyncItem> =
    R"({"uuid":"u","entity":"bookmark","payload":"{\"a\":1}","is_deleted":true})";
template <>
constexpr std::string_view kSample<SyncError> = R"({"code":409,"name":"conflict"})";
// A list of nested SyncItems, an explicit null error and snake_case has_more: every key is written
// even when its value is null.
template <>
constexpr std::string_view kSample<PullResponse> =
    R"({"response":[{"uuid":"u","entity":"tab","payload":"","is_deleted":false}],"error":null,"offset":"o1","has_more":true})";
template <>
constexpr std::string_view kSample<PushResponse> = R"({"error":{"code":403,"name":"key"},"offset":null})";
// Enum fields are written by name, and encryptionError is an enum that may be null.
template <>
constexpr std::string_view kSample<SyncScopeResult> =
    R"({"scope":"PASSWORDS","isSuccessful":false,"shouldPerformCompleteResync":true,"encryptionError":"ENCRYPTION_KEY_DISABLED"})";
template <>
constexpr std::string_view kSample<SyncResult> =
    R"({"scopeResults":[{"scope":"TABS","isSuccessful":true,"shouldPerformCompleteResync":false,"encryptionError":null}]})";
// A DELETE action carries a null item, while the other action samples carry their full nested
// record.
template <>
constexpr std::string_view kSample<AllowedHttpWebsiteSyncAction> =
    R"({"actionType":"DELETE","uuid":"example.com","item":null})";
template <>
constexpr std::string_view kSample<AllowedPopupWebsiteSyncAction> =
    R"({"actionType":"REPLACE","uuid":"popups.example","item":{"host":"popups.example"}})";
template <>
constexpr std::string_view kSample<BookmarkSyncAction> =
    R"({"actionType":"CHANGE_UUID","uuid":"old","item":{"uuid":"b1","title":"T","url":"https://x","iconUrl":"https://x/i.png","createdAtMs":1,"updatedAtMs":-2,"isFolder":false,"parentFolderUuid":"p","order":3}})";
template <>
constexpr std::string_view kSample<HistorySyncAction> =
    R"({"actionType":"REPLACE","uuid":"h1","item":{"uuid":"h1","title":"H","url":"https://h","createdAtMs":0}})";
template <>
constexpr std::string_view kSample<PasswordSyncAction> =
    R"({"actionType":"REPLACE","uuid":"p1","item":{"uuid":"p1","host":"site","login":"me","password":"pw","updatedAtMs":5}})";
template <>
constexpr std::string_view kSample<SettingSyncAction> =
    R"({"actionType":"REPLACE","uuid":"AD_BLOCK_ENABLED","item":{"key":"AD_BLOCK_ENABLED","type":"BoolType","value":"true"}})";
template <>
constexpr std::string_view kSample<TabSyncAction> =
    R"({"actionType":"REPLACE","uuid":"t1","item":{"uuid":"t1","title":"Tab","url":"https://t","deviceUuid":"d1","deviceVisibleName":"Laptop","order":2}})";
// A negative code must round-trip as well.
template <>
constexpr std::string_view kSample<HttpError> = R"({"code":-1,"message":"Connection refused"})";
template <>
constexpr std::string_view kSample<HttpResponse> = R"({"body":{"responseString":"{}"},"error":null})";
template <>
constexpr std::string_view kSample<HttpResponseBody> = R"({"responseString":"ok"})";
template <>
constexpr std::string_view kSample<NewsSettings> =
    R"({"regionId":"r1","areaId":null,"areaName":"Area","categories":[{"id":"c1","title":"Sport","isEnabled":true,"order":1}]})";
template <>
constexpr std::string_view kSample<NewsArea> = R"({"areaId":"a1","areaName":"Area"})";
// order may be negative.
template <>
constexpr std::string_view kSample<NewsCategory> =
    R"({"id":"c1","title":"Sport","isEnabled":false,"order":-1})";
template <>
constexpr std::string_view kSample<EncryptionResponse> = R"({"error":{"code":404,"name":"gone"}})";

// An empty fixture, present only so TYPED_TEST_SUITE can run the same body once per record type.
template <class T>
class EveryRecordCodec : public ::testing::Test {};

using AllRecords =
    ::testing::Types<AllowedHttpWebsite, AllowedPopupWebsite, Bookmark, DeviceInfo, History, Password,
                     RemoteDevice, Setting, Tab, SyncItem, SyncError, PullResponse, PushResponse,
                     SyncScopeResult, SyncResult, AllowedHttpWebsiteSyncAction, AllowedPopupWebsiteSyncAction,
                     BookmarkSyncAction, HistorySyncAction, PasswordSyncAction, SettingSyncAction,
                     TabSyncAction, HttpError, HttpResponse, HttpResponseBody, NewsSettings, NewsArea,
                     NewsCategory, EncryptionResponse>;
// Adding a record type to AllRecords also requires a matching kSample specialization.
TYPED_TEST_SUITE(EveryRecordCodec, AllRecords);

TYPED_TEST(EveryRecordCodec, BuildsOnceAndRoundTripsItsJson) {
    using T = TypeParam;
    const std::string sample(kSample<T>);
    ASSERT_FALSE(sample.empty()) << "no sample for " << T::kQualifiedName;

    // Held by reference to the shared pointer, because every call is expected to return the same
    // owning object.
    const std::shared_ptr<const util::JsonCodec>& codec = T::codec();
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec.get(), T::codec().get());
    EXPECT_EQ(codec->layout().serialName(), T::kQualifiedName);
    // jsonKeys gives the written keys in declared order, and the codec layout must list them in
    // that same order.
    const auto keys = T::jsonKeys();
    EXPECT_EQ(codec->layout().elementNames(), std::vector<std::string>(keys.begin(), keys.end()));

    // Reads through the type-erased codec, as a host would, and gets back a plain Object.
    const std::shared_ptr<const util::Object> read = codec->read(util::json().parse(sample, "sample"));
    ASSERT_NE(read, nullptr);
    // Compared by address, so each type's runtime descriptor must be a single object.
    EXPECT_EQ(&read->type(), &T::staticType());
    std::string written;
    util::JsonWriter writer(written);
    codec->write(writer, *read);
    // Byte-for-byte equality means key order, spacing, null handling and escaping all match the
    // sample.
    EXPECT_EQ(written, sample);

    // The typed path agrees with the codec object.
    const T typed = util::json().decodeFromString<T>(sample);
    EXPECT_TRUE(read->equals(typed));
    EXPECT_EQ(read->hashCode(), typed.hashCode());
    EXPECT_EQ(util::json().encodeToString(typed), sample);
}

TEST(EveryRecordCodec, NestedRecordFailuresNameTheNestedRecord) {
    const auto& codec = RemoteDevice::codec();
    // Returns the exception's message, or a fixed marker when reading succeeds, so a missing throw
    // appears as a message mismatch. Exceptions of any other type propagate and fail the test.
    const auto readFails = [&](std::string_view text) -> std::string {
        try {
            codec->read(util::json().parse(text, "sample"));
        } catch (const util::JsonReadException& error) {
            return error.what();
        }
        return "read without error";
    };
    // A missing required key is reported against the outer record.
    EXPECT_EQ(readFails(R"({"remoteTabs":[]})"),
              "Field 'deviceInfo' is required for type with serial name "
              "'com.kurno.sync.data.entity.RemoteDevice', but it was missing");
    // A null for a non-null nested field names the outer record and the key.
    EXPECT_EQ(readFails(R"({"deviceInfo":null,"remoteTabs":[]})"),
              "Unexpected null for non-null value of 'com.kurno.sync.data.entity.RemoteDevice' at key "
              "'deviceInfo'");
    // A key missing inside the nested object names the nested record, not RemoteDevice.
    EXPECT_EQ(readFails(R"({"deviceInfo":{"deviceUuid":"d"},"remoteTabs":[]})"),
              "Field 'deviceVisibleName' is required for type with serial name "
              "'com.kurno.sync.data.entity.DeviceInfo', but it was missing");
    // A value of the wrong JSON kind names the record that was expected there.
    EXPECT_EQ(readFails(R"({"deviceInfo":[],"remoteTabs":[]})"),
              "Unexpected JSON type for 'com.kurno.sync.data.entity.DeviceInfo'");
}

}  // namespace
