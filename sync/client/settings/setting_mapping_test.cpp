// Both directions of the mapping between setting keys and the host's settings, checked against
// one table written out here independently of the library's own: a row that reads or writes
// the wrong property, or with the wrong type or value text, fails.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sync/client/log.h"
#include "sync/client/settings/client_settings_applier.h"
#include "sync/client/settings/setting_snapshot.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/recording_logger.h"

namespace com::kurno::sync::data::settings {
namespace {

using entity::Setting;
using entity::SettingType;
using ::kurno::testing::ClientSettingsValues;
using ::kurno::testing::FakeClientSettings;
using ::kurno::testing::RecordingLogger;
using synchronization::impl::ClientSettingsApplier;

// One row of the expected table. It holds the key, the name under which the fake counts reads and
// writes, the type, two value texts, and whether applying a setting of the key may write the host
// at all.
struct KeyRow {
    SettingKey key;
    std::string_view property;
    SettingType type;
    // The value text of the fake's default, and a value different from it with its text.
    std::string defaultText;
    // Sets this row's property to a value different from the fake's default. The same function
    // builds the expected values in the apply test and the source host in the round trip.
    std::function<void(ClientSettingsValues&)> makeDistinct;
    std::string distinctText;
    // False for keys whose applied setting must leave the host untouched, with no setter call for
    // either value.
    bool appliedBySync = true;
};

// Boolean rows all share one shape. The fake's default is false, so the distinct value is true,
// written through the member pointer, and its text is "true".
KeyRow booleanRow(SettingKey key, std::string_view property, bool ClientSettingsValues::*member,
                  bool appliedBySync = true) {
    return {key,
            property,
            SettingType::BoolType,
            "false",
            [member](ClientSettingsValues& values) { values.*member = true; },
            "true",
            appliedBySync};
}

// Gives a region and an area name but no area id. Its categories come out of their order fields,
// c2 before c1, and the expected text lists them as given, so a writer that reordered them would
// fail.
const NewsSettings kNews("region", std::nullopt, "Area",
                         {NewsCategory("c2", "Two", true, 2), NewsCategory("c1", "One", false, 1)});

// Rows are built once, in the order of settingKeyValues. TableCoversEveryKeyInOrder checks both
// count and order, so a newly added key fails until it gets a row here.
const std::vector<KeyRow>& keyRows() {
    using V = ClientSettingsValues;
    using K = SettingKey;
    static const std::vector<KeyRow> rows{
        booleanRow(K::AD_BLOCK_ENABLED, "adBlockEnabled", &V::adBlockEnabled),
        booleanRow(K::ACCEPTABLE_ADS_ENABLED, "acceptableAdsEnabled", &V::acceptableAdsEnabled),
        booleanRow(K::BLOCK_POP_UPS_BY_AD_BLOCK_ENABLED, "blockPopUpsByAdBlockEnabled",
                   &V::blockPopUpsByAdBlockEnabled),
        booleanRow(K::BLOCK_POP_UPS_BY_WEB_ENGINE_ENABLED, "blockPopUpsByWebEngineEnabled",
                   &V::blockPopUpsByWebEngineEnabled),
        booleanRow(K::BLOCK_APP_REDIRECTS_ENABLED, "blockAppRedirectsEnabled", &V::blockAppRedirectsEnabled),
        {K::SPEED_DIAL_THEME_ID, "speedDialTheme", SettingType::StringType, "DEFAULT",
         [](V& values) { values.speedDialTheme = SpeedDialTheme::CITY; }, "CITY"},
        {K::FONT_SIZE, "fontSize", SettingType::StringType, "REGULAR",
         [](V& values) { values.fontSize = FontSize::LARGE; }, "LARGE"},
        booleanRow(K::FREQUENTLY_VISITED_ENABLED, "frequentlyVisitedEnabled", &V::frequentlyVisitedEnabled),
        booleanRow(K::SHOW_NEWS_FEED_ENABLED, "showNewsFeedEnabled", &V::showNewsFeedEnabled),
        booleanRow(K::SHOW_HEADLINES_ONLY_ENABLED, "showHeadlinesOnlyEnabled", &V::showHeadlinesOnlyEnabled),
        {K::NEWS_SETTINGS_JSON, "newsSettings", SettingType::StringType,
         R"({"regionId":null,"areaId":null,"areaName":null,"categories":[]})",
         [](V& values) { values.newsSettings = kNews; },
         R"({"regionId":"region","areaId":null,"areaName":"Area","categories":[)"
         R"({"id":"c2","title":"Two","isEnabled":true,"order":2},{"id":"c1","title":"One","isEnabled":false,"order":1}]})"},
        booleanRow(K::DO_NOT_TRACK_ENABLED, "doNotTrackEnabled", &V::doNotTrackEnabled),
        booleanRow(K::HTTPS_EVERYWHERE_ENABLED, "httpsEverywhereEnabled", &V::httpsEverywhereEnabled),
        booleanRow(K::PERSONALIZED_ADS_ENABLED, "personalizedAdsEnabled", &V::personalizedAdsEnabled),
        booleanRow(K::UX_IMPROVEMENT_PROGRAM_ENABLED, "uxImprovementProgramEnabled",
                   &V::uxImprovementProgramEnabled),
        booleanRow(K::CRASH_REPORTING_ENABLED, "crashReportingEnabled", &V::crashReportingEnabled),
        booleanRow(K::SHOW_SPEED_DIAL_ON_START_ENABLED, "showSpeedDialOnStartEnabled",
                   &V::showSpeedDialOnStartEnabled),
        // The last constant: a reader that answered the first one would pass with any other value.
        {K::SEARCH_ENGINE_ID, "searchEngine", SettingType::StringType, "GOOGLE",
         [](V& values) { values.searchEngine = SearchEngine::KURNO_FIND; }, "KURNO_FIND"},
        booleanRow(K::SEARCH_SUGGESTIONS_ENABLED, "searchSuggestionsEnabled", &V::searchSuggestionsEnabled),
        booleanRow(K::SHOW_QR_SCANNER_ENABLED, "showQrScannedEnabled", &V::showQrScannedEnabled),
        booleanRow(K::ORIENTATION_LOCK_ENABLED, "orientationLockEnabled", &V::orientationLockEnabled),
        booleanRow(K::SAVE_MEDIA_PROGRESS_ENABLED, "saveMediaProgressEnabled", &V::saveMediaProgressEnabled),
        booleanRow(K::SHOW_MEDIA_PROGRESS_ENABLED, "showMediaProgressEnabled", &V::showMediaProgressEnabled),
        booleanRow(K::USE_KURNO_WEB_VIDEO_PLAYER_ENABLED, "useKurnoWebVideoPlayerEnabled",
                   &V::useKurnoWebVideoPlayerEnabled),
        booleanRow(K::BACKGROUND_MEDIA_PLAYBACK_ENABLED, "backgroundMediaPlaybackEnabled",
                   &V::backgroundMediaPlaybackEnabled),
        booleanRow(K::START_VR_AUTOMATICALLY_ENABLED, "startVrAutomaticallyEnabled",
                   &V::startVrAutomaticallyEnabled),
        booleanRow(K::SUGGEST_MUSIC_DOWNLOAD_ENABLED, "suggestMusicDownloadEnabled",
                   &V::suggestMusicDownloadEnabled),
        booleanRow(K::BACKGROUND_DOWNLOADS_ENABLED, "backgroundDownloadsEnabled",
                   &V::backgroundDownloadsEnabled),
        booleanRow(K::CLOSE_NORMAL_TABS_ON_EXIT_ENABLED, "closeNormalTabsOnExitEnabled",
                   &V::closeNormalTabsOnExitEnabled, /*appliedBySync=*/false),
        booleanRow(K::CLEAR_HISTORY_ON_EXIT_ENABLED, "clearHistoryOnExitEnabled",
                   &V::clearHistoryOnExitEnabled,
                   /*appliedBySync=*/false),
    };
    return rows;
}

// The setting a row's key should produce or accept, built from the key's text, the row's type and
// the given value text.
Setting settingOf(const KeyRow& row, const std::string& valueText) {
    return Setting(std::string(settingKeyText(row.key)), row.type, valueText);
}

// Every value here is a good one: nothing may be logged.
class SettingMapping : public ::testing::Test {
protected:
    // Every test sends log lines to the recording logger. TearDown detaches it first and then
    // fails any test that logged anything.
    void SetUp() override { client::setLogger(logger_); }
    void TearDown() override {
        client::setLogger(nullptr);
        EXPECT_TRUE(logger_->events().empty());
    }

private:
    std::shared_ptr<RecordingLogger> logger_ = std::make_shared<RecordingLogger>();
};

TEST_F(SettingMapping, TableCoversEveryKeyInOrder) {
    const auto keys = settingKeyValues();
    ASSERT_EQ(keyRows().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        // Compared by position, so a row placed out of order fails even when every key has a row.
        EXPECT_EQ(keyRows()[i].key, keys[i]) << "row " << i;
    }
}

TEST_F(SettingMapping, SnapshotReadsTheKeysOwnPropertyOnly) {
    for (const auto& row : keyRows()) {
        SCOPED_TRACE(settingKeyText(row.key));
        // A fresh host for each row, so the call counts below belong to this row alone.
        FakeClientSettings host;
        // The first read happens at the fake's default, before any property is changed.
        EXPECT_EQ(adapter::toSetting(row.key, host), settingOf(row, row.defaultText));

        row.makeDistinct(host.values);
        EXPECT_EQ(adapter::toSetting(row.key, host), settingOf(row, row.distinctText));
        // Two reads of this property and two in all: the snapshot read no other property, neither
        // a neighbour's nor one of another type.
        EXPECT_EQ(host.getterCalls(row.property), 2);
        EXPECT_EQ(host.totalGetterCalls(), 2);
    }
}

TEST_F(SettingMapping, ApplyWritesTheKeysOwnPropertyOnly) {
    for (const auto& row : keyRows()) {
        SCOPED_TRACE(settingKeyText(row.key));
        // The applier shares the host, so its writes show directly in host->values.
        const auto host = std::make_shared<FakeClientSettings>();
        const ClientSettingsApplier applier(host);
        // Keys not applied by sync expect no write on either apply.
        const int expectedWrites = row.appliedBySync ? 1 : 0;

        applier.applySetting(settingOf(row, row.distinctText));
        ClientSettingsValues expected;
        // For keys not applied by sync, the expected values stay the fake's defaults.
        if (row.appliedBySync) row.makeDistinct(expected);
        EXPECT_TRUE(host->values == expected);
        EXPECT_EQ(host->setterCalls(row.property), expectedWrites);
        EXPECT_EQ(host->totalSetterCalls(), expectedWrites);

        // And back: the default's text restores the default.
        applier.applySetting(settingOf(row, row.defaultText));
        // Every property is back at its default, so the default's text was parsed and written
        // rather than ignored.
        EXPECT_TRUE(host->values == ClientSettingsValues{});
        EXPECT_EQ(host->totalSetterCalls(), 2 * expectedWrites);
        // Applying never reads the host; it only writes.
        EXPECT_EQ(host->totalGetterCalls(), 0);
    }
}

TEST_F(SettingMapping, SnapshotThenApplyCarriesEveryValueToAnotherHost) {
    // The source holds every distinct value at once, so mixing up two keys' properties shows as a
    // wrong value on the target.
    FakeClientSettings source;
    for (const auto& row : keyRows())
        row.makeDistinct(source.values);
    const auto target = std::make_shared<FakeClientSettings>();
    const ClientSettingsApplier applier(target);
    // Each key's setting goes first through the snapshot and then through the applier, one key at
    // a time.
    for (SettingKey key : settingKeyValues()) {
        const auto setting = adapter::toSetting(key, source);
        // Every key must give a setting; otherwise its apply could not be checked against the
        // expected values.
        ASSERT_TRUE(setting.has_value());
        applier.applySetting(*setting);
    }
    // The two exit keys are never applied, so the target keeps their default false. Every other
    // value must be carried over.
    ClientSettingsValues expected = source.values;
    expected.closeNormalTabsOnExitEnabled = false;
    expected.clearHistoryOnExitEnabled = false;
    EXPECT_TRUE(target->values == expected);
}

}  // namespace
}  // namespace com::kurno::sync::data::settings
