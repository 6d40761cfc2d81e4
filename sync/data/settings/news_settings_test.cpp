/*
 * Tests NewsSettings and NewsArea against their JSON text and toString form. Written output must
 * be exact, with nulls kept, and a round trip must preserve list order. Equality depends on that
 * order. Reading must tolerate unknown keys and any key order, and must reject missing keys, wrong
 * types, trailing text and truncated input.
 */
#include "sync/data/settings/news_settings.h"

#include <string>

#include <gtest/gtest.h>

#include "sync/data/json/json.h"
#include "sync/data/json/json_read_exception.h"
#include "sync/data/settings/news_area.h"

namespace com::kurno::sync::data::settings {
namespace {

using util::json;

// Categories deliberately out of their "order" values: the list order is what must survive.
const NewsSettings kSettings(std::nullopt, "area-7", std::nullopt,
                             {NewsCategory("sport", "Sport", true, 2), NewsCategory("tech", "Tech", false, 0),
                              NewsCategory("art", "Art", true, 1)});
// Keys appear in field order with nulls written as null, followed by one nested object per
// category in list order.
constexpr std::string_view kSettingsJson =
    R"({"regionId":null,"areaId":"area-7","areaName":null,"categories":[)"
    R"({"id":"sport","title":"Sport","isEnabled":true,"order":2},)"
    R"({"id":"tech","title":"Tech","isEnabled":false,"order":0},)"
    R"({"id":"art","title":"Art","isEnabled":true,"order":1}]})";

TEST(NewsSettings, JsonRoundTripKeepsNullsAndCategoryOrder) {
    const std::string text = json().encodeToString(kSettings);
    EXPECT_EQ(text, kSettingsJson);
    const auto read = json().decodeFromString<NewsSettings>(text);
    // The decoded record equals the original in every field, including the nested list.
    EXPECT_EQ(read, kSettings);
    EXPECT_FALSE(read.regionId().has_value());
    ASSERT_EQ(read.categories().size(), 3u);
    EXPECT_EQ(read.categories()[0].id(), "sport");
    EXPECT_EQ(read.categories()[2].id(), "art");
}

TEST(NewsSettings, TextForm) {
    EXPECT_EQ(kSettings.toString(),
              "NewsSettings(regionId=null, areaId=area-7, areaName=null, categories=["
              "NewsCategory(id=sport, title=Sport, isEnabled=true, order=2), "
              "NewsCategory(id=tech, title=Tech, isEnabled=false, order=0), "
              "NewsCategory(id=art, title=Art, isEnabled=true, order=1)])");
    // Empty optionals print as null and an empty list prints as [].
    EXPECT_EQ(NewsSettings(std::nullopt, std::nullopt, std::nullopt, {}).toString(),
              "NewsSettings(regionId=null, areaId=null, areaName=null, categories=[])");
}

TEST(NewsSettings, EqualityCoversCategoryOrder) {
    const NewsSettings reordered(
        std::nullopt, "area-7", std::nullopt,
        {NewsCategory("tech", "Tech", false, 0), NewsCategory("sport", "Sport", true, 2),
         NewsCategory("art", "Art", true, 1)});
    // The same categories in another order compare unequal, so equality runs over the list in
    // order.
    EXPECT_FALSE(reordered == kSettings);
}

TEST(NewsSettings, ReadingSkipsUnknownKeysAndAcceptsNullTexts) {
    // The unknown key holds a nested object and array, so the reader must skip a whole value, not
    // a single token. Keys also arrive in a different order from the written form.
    const auto read = json().decodeFromString<NewsSettings>(
        R"({"extra":{"deep":[1]},"categories":[{"order":5,"id":"a","isEnabled":true,"title":"A","x":0}],)"
        R"("areaName":"N","areaId":null,"regionId":"r"})");
    EXPECT_EQ(read, NewsSettings("r", std::nullopt, "N", {NewsCategory("a", "A", true, 5)}));
}

TEST(NewsSettings, ReadingFailsOnMissingKeysAndWrongValues) {
    // The fifth case, without a label, has a category missing its order key, showing that failures
    // inside nested records throw the same exception type.
    const char* const bad[] = {
        R"({"areaId":null,"areaName":null,"categories":[]})",                    // regionId missing
        R"({"regionId":null,"areaId":null,"areaName":null})",                    // categories missing
        R"({"regionId":null,"areaId":null,"areaName":null,"categories":null})",  // categories null
        R"({"regionId":1,"areaId":null,"areaName":null,"categories":[]})",       // regionId not text
        R"({"regionId":null,"areaId":null,"areaName":null,"categories":[{"id":"a","title":"A","isEnabled":true}]})",
        R"({"regionId":null,"areaId":null,"areaName":null,"categories":[]} x)",  // text after the value
        R"({"regionId":null,"areaId":null,"areaName":null,"categories":[)",      // truncated
    };
    // Each text is attached to its expectation so a failing case can be identified.
    for (const char* text : bad) {
        EXPECT_THROW(json().decodeFromString<NewsSettings>(text), util::JsonReadException) << text;
    }
}

TEST(NewsArea, JsonAndTextForm) {
    const NewsArea area("a1", "North");
    EXPECT_EQ(json().encodeToString(area), R"({"areaId":"a1","areaName":"North"})");
    EXPECT_EQ(json().decodeFromString<NewsArea>(R"({"areaName":"North","areaId":"a1"})"), area);
    // areaName is a plain string here, so both a missing key and a null value are rejected, unlike
    // the optional texts of NewsSettings.
    EXPECT_THROW(json().decodeFromString<NewsArea>(R"({"areaId":"a1"})"), util::JsonReadException);
    EXPECT_THROW(json().decodeFromString<NewsArea>(R"({"areaId":"a1","areaName":null})"),
                 util::JsonReadException);
    // Texts print without quotes, in field order.
    EXPECT_EQ(area.toString(), "NewsArea(areaId=a1, areaName=North)");
    EXPECT_EQ(NewsArea("", "").hashCode(), 0);
}

}  // namespace
}  // namespace com::kurno::sync::data::settings
