/*
 * Table-driven tests for the entity records and the SettingType enum. One case list pins the exact
 * JSON each record writes. Another feeds texts to the readers: accepted ones with the canonical
 * text they write back, and rejected ones. Further tables pin toString forms, hash codes, equality
 * and the derived folder flags, and the last test exercises the enum codec directly. The case
 * helpers come from record_cases_test.h.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/history.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/remote_device.h"
#include "sync/data/entity/setting.h"
#include "sync/data/entity/tab.h"
#include "sync/data/json/enum_codec.h"
#include "sync/data/model/enum_constant.h"
#include "sync/data/model/record_cases_test.h"

namespace {

using namespace com::kurno::sync::data::entity;
using namespace kurno::testing;
namespace util = com::kurno::sync::util;

// Int64 extremes, so time fields are shown to write without loss at both ends.
constexpr int64_t kMaxInt64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinInt64 = std::numeric_limits<int64_t>::min();

// Varies only iconUrl, parent and order, so equality cases isolate those three fields.
Bookmark bookmark(std::optional<std::string> iconUrl, std::optional<std::string> parent, int32_t order = 3) {
    return Bookmark("b1", "Title", "https://x", std::move(iconUrl), 1, 2, false, std::move(parent), order);
}

// Each case pairs a record with the exact text expected from encoding it.
TEST(EntityRecords, WriteExactJsonAndReadBack) {
    expectWriteCases({
        writes(
            "bookmark with nulls", bookmark(std::nullopt, std::nullopt),
            R"({"uuid":"b1","title":"Title","url":"https://x","iconUrl":null,"createdAtMs":1,"updatedAtMs":2,"isFolder":false,"parentFolderUuid":null,"order":3})"),
        writes("history, largest time", History("h1", "T", "https://h", kMaxInt64),
               R"({"uuid":"h1","title":"T","url":"https://h","createdAtMs":9223372036854775807})"),
        writes("history, smallest time", History("h1", "T", "https://h", kMinInt64),
               R"({"uuid":"h1","title":"T","url":"https://h","createdAtMs":-9223372036854775808})"),
        writes("password in full", Password("p1", "site", "me", "pa\"ss", 5),
               R"({"uuid":"p1","host":"site","login":"me","password":"pa\"ss","updatedAtMs":5})"),
        writes("setting with null value", Setting("FONT_SIZE", SettingType::StringType, std::nullopt),
               R"({"key":"FONT_SIZE","type":"StringType","value":null})"),
        writes("bool setting", Setting("AD_BLOCK_ENABLED", SettingType::BoolType, "true"),
               R"({"key":"AD_BLOCK_ENABLED","type":"BoolType","value":"true"})"),
        writes("tab with escapes and a non-BMP character",
               Tab("t1", "a\"b\\c\nd\x01 \xF0\x9F\x98\x80", "u", "d1", "Laptop", -1),
               "{\"uuid\":\"t1\",\"title\":\"a\\\"b\\\\c\\nd\\u0001 \xF0\x9F\x98\x80\",\"url\":\"u\","
               "\"deviceUuid\":\"d1\",\"deviceVisibleName\":\"Laptop\",\"order\":-1}"),
        writes("allowed http website", AllowedHttpWebsite("example.com"), R"({"host":"example.com"})"),
        writes("allowed popup website", AllowedPopupWebsite(""), R"({"host":""})"),
    });
}

// reads cases give an input and the canonical text of the record it reads into; failsToRead cases
// must be refused.
TEST(EntityRecords, ReadTable) {
    // The canonical Password text, with keys in fields() order; it is also the base of the
    // trailing-content and two-values cases.
    const std::string canonicalPassword =
        R"({"uuid":"p","host":"h","login":"l","password":"$S","updatedAtMs":7})";
    // The reader accepts only strict JSON: comments, single quotes, unquoted keys, trailing
    // commas, text after the value and a second value all fail. Unknown keys are skipped at any
    // depth, even when they reuse field names such as password. Integers must fit the field
    // exactly: 1.5, 1.0, 1e3, quoted numbers and values one past the Int64 or Int32 range fail,
    // while -2147483648 reads. A missing iconUrl reads as null, but a missing parentFolderUuid or
    // setting value fails even where null is allowed. Enum types read only by exact name; lower
    // case, other texts, ordinals and null fail.
    expectReadCases({
        reads<Bookmark>(
            "missing iconUrl takes null",
            R"({"uuid":"b","title":"t","url":"u","createdAtMs":1,"updatedAtMs":2,"isFolder":true,"parentFolderUuid":"p","order":0})",
            R"({"uuid":"b","title":"t","url":"u","iconUrl":null,"createdAtMs":1,"updatedAtMs":2,"isFolder":true,"parentFolderUuid":"p","order":0})"),
        failsToRead<Bookmark>(
            "missing parentFolderUuid",
            R"({"uuid":"$S","title":"t","url":"u","createdAtMs":1,"updatedAtMs":2,"isFolder":true,"order":0})"),
        reads<Password>(
            "other key order, unknown keys at any depth",
            R"({"x":{"password":1,"deep":[{"uuid":null}]},"updatedAtMs":7,"password":"$S","login":"l","host":"h","uuid":"p","y":[]})",
            canonicalPassword),
        failsToRead<Password>("truncated payload", R"({"uuid":"p","host":"h","login":"l","password":"$S)"),
        failsToRead<Password>("truncated after the password",
                              R"({"uuid":"p","host":"h","login":"l","password":"$S",)"),
        failsToRead<Password>("password null",
                              R"({"uuid":"p","host":"h","login":"$S","password":null,"updatedAtMs":7})"),
        failsToRead<Password>("password a number",
                              R"({"uuid":"p","host":"h","login":"$S","password":1,"updatedAtMs":7})"),
        failsToRead<Password>("password missing", R"({"uuid":"p","host":"h","login":"$S","updatedAtMs":7})"),
        failsToRead<Password>("trailing content", canonicalPassword + " x"),
        failsToRead<Password>("two values", canonicalPassword + canonicalPassword),
        failsToRead<Password>("line comment", canonicalPassword + " // $S"),
        failsToRead<Password>(
            "block comment", R"({/* $S */"uuid":"p","host":"h","login":"l","password":"x","updatedAtMs":7})"),
        failsToRead<Password>("single quotes",
                              R"({'uuid':'p','host':'h','login':'l','password':'$S','updatedAtMs':7})"),
        failsToRead<Password>("unquoted key",
                              R"({uuid:"p","host":"h","login":"l","password":"$S","updatedAtMs":7})"),
        failsToRead<Password>("trailing comma",
                              R"({"uuid":"p","host":"h","login":"l","password":"$S","updatedAtMs":7,})"),
        failsToRead<Password>("array, not object", R"(["p","h","l","$S",7])"),
        failsToRead<Password>(
            "invalid UTF-8",
            "{\"uuid\":\"p\",\"host\":\"h\",\"login\":\"l\",\"password\":\"$S\xC3\",\"updatedAtMs\":7}"),
        failsToRead<Password>("empty text", ""),
        failsToRead<History>("fraction", R"({"uuid":"$S","title":"t","url":"u","createdAtMs":1.5})"),
        failsToRead<History>("whole number as fraction",
                             R"({"uuid":"$S","title":"t","url":"u","createdAtMs":1.0})"),
        failsToRead<History>("exponent", R"({"uuid":"$S","title":"t","url":"u","createdAtMs":1e3})"),
        failsToRead<History>("number as text", R"({"uuid":"$S","title":"t","url":"u","createdAtMs":"1"})"),
        failsToRead<History>("above Int64",
                             R"({"uuid":"$S","title":"t","url":"u","createdAtMs":9223372036854775808})"),
        failsToRead<History>("below Int64",
                             R"({"uuid":"$S","title":"t","url":"u","createdAtMs":-9223372036854775809})"),
        failsToRead<History>("beyond any integer",
                             R"({"uuid":"$S","title":"t","url":"u","createdAtMs":1e400})"),
        failsToRead<History>("lenient literal",
                             R"({"uuid":"$S","title":"t","url":"u","createdAtMs":1,"extra":True})"),
        failsToRead<Tab>(
            "order above Int32",
            R"({"uuid":"$S","title":"t","url":"u","deviceUuid":"d","deviceVisibleName":"n","order":2147483648})"),
        failsToRead<Tab>(
            "order below Int32",
            R"({"uuid":"$S","title":"t","url":"u","deviceUuid":"d","deviceVisibleName":"n","order":-2147483649})"),
        reads<Tab>(
            "Int32 bounds",
            R"({"uuid":"t","title":"t","url":"u","deviceUuid":"d","deviceVisibleName":"n","order":-2147483648})",
            R"({"uuid":"t","title":"t","url":"u","deviceUuid":"d","deviceVisibleName":"n","order":-2147483648})"),
        reads<Setting>("StringType", R"({"value":"LARGE","type":"StringType","key":"FONT_SIZE"})",
                       R"({"key":"FONT_SIZE","type":"StringType","value":"LARGE"})"),
        reads<Setting>("value null", R"({"key":"k","type":"BoolType","value":null})",
                       R"({"key":"k","type":"BoolType","value":null})"),
        failsToRead<Setting>("value missing", R"({"key":"$S","type":"BoolType"})"),
        failsToRead<Setting>("type in lower case", R"({"key":"$S","type":"booltype","value":null})"),
        failsToRead<Setting>("type as short text", R"({"key":"$S","type":"boolean","value":null})"),
        failsToRead<Setting>("type as ordinal", R"({"key":"$S","type":1,"value":null})"),
        failsToRead<Setting>("type null", R"({"key":"$S","type":null,"value":null})"),
        failsToRead<AllowedHttpWebsite>("host a boolean", R"({"host":true,"x":"$S"})"),
        reads<AllowedPopupWebsite>("extra keys", R"({"a":{"b":{"c":[null]}},"host":"h"})", R"({"host":"h"})"),
    });
}

// toString masks the password and writes absent values as null. It prints a record list in
// brackets separated by ", ", with nested records in their own form.
TEST(EntityRecords, TextForms) {
    const Tab tab("t1", "Title", "https://t", "d1", "Laptop", 2);
    // kSecret comes from the case helpers; the password is masked in toString but checked raw
    // below.
    const Password password("p1", "site", "me", std::string(kSecret), -1);
    expectAll<std::string>({
        {"password masked", password.toString(),
         "Password(uuid=p1, host=site, login=me, password=<masked>, updatedAtMs=-1)"},
        {"history", History("h", "T", "U", 5).toString(), "History(uuid=h, title=T, url=U, createdAtMs=5)"},
        {"setting", Setting("FONT_SIZE", SettingType::StringType, std::nullopt).toString(),
         "Setting(key=FONT_SIZE, type=StringType, value=null)"},
        {"tab", tab.toString(),
         "Tab(uuid=t1, title=Title, url=https://t, deviceUuid=d1, deviceVisibleName=Laptop, order=2)"},
        {"allowed http", AllowedHttpWebsite("h").toString(), "AllowedHttpWebsite(host=h)"},
        {"allowed popup", AllowedPopupWebsite("h").toString(), "AllowedPopupWebsite(host=h)"},
        {"device", DeviceInfo("d1", "Laptop").toString(),
         "DeviceInfo(deviceUuid=d1, deviceVisibleName=Laptop)"},
        {"remote device without tabs", RemoteDevice(DeviceInfo("d1", "L"), {}).toString(),
         "RemoteDevice(deviceInfo=DeviceInfo(deviceUuid=d1, deviceVisibleName=L), remoteTabs=[])"},
        {"remote device with tabs", RemoteDevice(DeviceInfo("d1", "L"), {tab, tab}).toString(),
         "RemoteDevice(deviceInfo=DeviceInfo(deviceUuid=d1, deviceVisibleName=L), remoteTabs=[" +
             tab.toString() + ", " + tab.toString() + "])"},
    });
    // Unlike toString, the JSON form carries the password text unmasked.
    EXPECT_NE(util::json().encodeToString(password).find(kSecret), std::string::npos);
}

// Pins exact hash codes, so any change to the hashing of texts, 64-bit values or lists shows here.
// The texts cover non-BMP and two-byte characters, and an empty host hashes to 0. The RemoteDevice
// value is built with combineHash, fixing how its parts nest.
TEST(EntityRecords, Hashes) {
    expectAll<int32_t>({
        {"non-BMP host", AllowedHttpWebsite("\xF0\x9F\x98\x80").hashCode(), 1772899},
        {"non-BMP inside text",
         AllowedPopupWebsite("a\xF0\x9F\x98\x80"
                             "b")
             .hashCode(),
         57849694},
        {"empty host", AllowedHttpWebsite("").hashCode(), 0},
        {"history with Int64", History("u", "t", "https://x", 1700000000000).hashCode(), 993758721},
        {"password, negative time", Password("u", "h", "l", "secret", -1).hashCode(), 2081431881},
        {"tab, non-BMP name", Tab("u", "t", "x", "d", "\xC3\x84\xF0\x9F\x98\x80", 7).hashCode(), -773758261},
        {"remote device without tabs", RemoteDevice(DeviceInfo("d", "n"), {}).hashCode(),
         util::combineHash(util::combineHash(100, 110), 1)},
    });
}

// Equality covers every field: only order differs in the first pair, and a null iconUrl differs
// from an empty one. equals also tells record types apart even when their fields match.
TEST(EntityRecords, EqualityAndDerivedFlags) {
    EXPECT_NE(bookmark("i", "p", 1), bookmark("i", "p", 2));
    // Two absent optionals compare equal.
    EXPECT_EQ(bookmark("i", std::nullopt), bookmark("i", std::nullopt));
    EXPECT_NE(bookmark(std::nullopt, "p"), bookmark("", "p"));
    EXPECT_FALSE(AllowedHttpWebsite("h").equals(AllowedPopupWebsite("h")));
    EXPECT_TRUE(AllowedHttpWebsite("h").equals(AllowedHttpWebsite("h")));

    // Folder bookmarks differing only by uuid, so the flags depend on the uuid alone.
    const auto withUuid = [](const char* uuid) {
        return Bookmark(uuid, "", "", std::nullopt, 0, 0, true, std::nullopt, 0);
    };
    EXPECT_TRUE(withUuid(com::kurno::sync::data::BASE_FOLDER_UUID).isBaseFolder());
    EXPECT_FALSE(withUuid(com::kurno::sync::data::BASE_FOLDER_UUID).isBookmarksRoot());
    EXPECT_TRUE(withUuid(com::kurno::sync::data::ROOT_FOLDER_UUID).isBookmarksRoot());
    EXPECT_FALSE(withUuid(com::kurno::sync::data::ROOT_FOLDER_UUID).isBaseFolder());
    // Any other uuid, including the desktop bookmarks bar and the empty string, gives false for
    // both flags.
    for (const char* other : {com::kurno::sync::data::DESKTOP_BOOKMARKS_BAR_UUID, "", "b1"}) {
        EXPECT_FALSE(withUuid(other).isBaseFolder()) << other;
        EXPECT_FALSE(withUuid(other).isBookmarksRoot()) << other;
    }
}

// SettingType's codec: serial name, element names in declared order, reading by exact name only,
// and writing the quoted name.
TEST(EntityRecords, SettingTypeEnumeration) {
    const auto& codec = util::enumCodec<SettingType>();
    EXPECT_EQ(codec->layout().serialName(), "com.kurno.sync.data.entity.SettingType");
    EXPECT_EQ(codec->layout().elementNames(), (std::vector<std::string>{"StringType", "BoolType"}));
    // Two calls return the same codec object, so the codec is shared, not rebuilt per call.
    EXPECT_EQ(codec.get(), util::enumCodec<SettingType>().get());
    // Reading yields the shared enum constant itself, compared by pointer.
    EXPECT_EQ(codec->read(util::json().parse(R"("BoolType")", "SettingType")).get(),
              util::enumConstant(SettingType::BoolType).get());
    // A name not among the elements throws JsonReadException.
    EXPECT_THROW(codec->read(util::json().parse(R"("bool")", "SettingType")), util::JsonReadException);
    std::string out;
    // The writer appends its output to out.
    util::JsonWriter writer(out);
    codec->write(writer, *util::enumConstant(SettingType::StringType));
    EXPECT_EQ(out, R"("StringType")");
    // Ordinals follow declaration order from zero.
    EXPECT_EQ(util::enumOrdinal(SettingType::BoolType), 1);
    // settingTypeText gives short names unlike the JSON names; the read table shows "boolean" is
    // refused as a JSON type.
    EXPECT_EQ(settingTypeText(SettingType::StringType), "string");
    EXPECT_EQ(settingTypeText(SettingType::BoolType), "boolean");
}

}  // namespace
