/*
 * Checks toSetting against a fake host that counts property reads and unsupported-list calls and
 * can be made to fail on demand. A key's Setting comes from its own property. Unsupported keys are
 * never read. A failing read gives none and writes nothing to standard output. A failing
 * unsupported list reaches the caller as an exception.
 */
#include "sync/client/settings/setting_snapshot.h"

#include <string>

#include <gtest/gtest.h>

#include "sync/client/log.h"
#include "testing/host/fake_client_settings.h"
#include "testing/stdout_capture.h"

namespace com::kurno::sync::data::adapter {
namespace {

using entity::Setting;
using entity::SettingType;
using ::kurno::testing::FakeClientSettings;
using settings::FontSize;
using settings::SettingKey;

class SettingSnapshot : public ::testing::Test {
protected:
    // Without a logger any log line would reach standard output, where the tests look for it.
    void SetUp() override { client::setLogger(nullptr); }

    // A fresh fake for each test, starting from its default values and with no failures set.
    FakeClientSettings host_;
};

TEST_F(SettingSnapshot, BuildsTheSettingOfTheKey) {
    host_.values.adBlockEnabled = true;
    host_.values.fontSize = FontSize::LARGE;
    EXPECT_EQ(toSetting(SettingKey::AD_BLOCK_ENABLED, host_),
              Setting("AD_BLOCK_ENABLED", SettingType::BoolType, "true"));
    EXPECT_EQ(toSetting(SettingKey::FONT_SIZE, host_),
              Setting("FONT_SIZE", SettingType::StringType, "LARGE"));
}

TEST_F(SettingSnapshot, UnsupportedKeyYieldsNothingAndIsNotRead) {
    // One string key and one boolean key are listed, so both kinds of binding are skipped before
    // their readers run.
    host_.unsupportedSettingKeys = {SettingKey::NEWS_SETTINGS_JSON, SettingKey::AD_BLOCK_ENABLED};
    EXPECT_EQ(toSetting(SettingKey::AD_BLOCK_ENABLED, host_), std::nullopt);
    EXPECT_EQ(toSetting(SettingKey::NEWS_SETTINGS_JSON, host_), std::nullopt);
    EXPECT_EQ(host_.totalGetterCalls(), 0);
    EXPECT_TRUE(toSetting(SettingKey::ACCEPTABLE_ADS_ENABLED, host_).has_value());
    // Three calls to the list for three toSetting calls: the list is asked for the supported key
    // too.
    EXPECT_EQ(host_.unsupportedSettingKeysCalls(), 3);
}

TEST_F(SettingSnapshot, HostWithEveryKeyUnsupportedYieldsNoSetting) {
    // Every key is listed, so every call must give none with no property read.
    host_.unsupportedSettingKeys = settings::settingKeyValues();
    for (SettingKey key : settings::settingKeyValues()) {
        EXPECT_EQ(toSetting(key, host_), std::nullopt) << settings::settingKeyText(key);
    }
    EXPECT_EQ(host_.totalGetterCalls(), 0);
}

TEST_F(SettingSnapshot, FailingGetterYieldsNothingSilently) {
    const struct {
        SettingKey key;
        std::string_view property;
    } failing[] = {{SettingKey::DO_NOT_TRACK_ENABLED, "doNotTrackEnabled"},
                   {SettingKey::SEARCH_ENGINE_ID, "searchEngine"},
                   {SettingKey::NEWS_SETTINGS_JSON, "newsSettings"}};
    ::kurno::testing::StdoutCapture output;
    for (const auto& each : failing) {
        host_.failGetter(each.property);
        EXPECT_EQ(toSetting(each.key, host_), std::nullopt) << each.property;
        // Exactly one read attempt per failing property: a failure is not retried or read around.
        EXPECT_EQ(host_.getterCalls(each.property), 1) << each.property;
    }
    // Properties not made to fail still read, so a failure affects only its own key.
    EXPECT_TRUE(toSetting(SettingKey::FONT_SIZE, host_).has_value());
    // An empty capture means no log line was written for the failures, because SetUp removed the
    // logger and log lines would otherwise land here.
    EXPECT_EQ(output.text(), "");
}

TEST_F(SettingSnapshot, FailureOfTheUnsupportedListReachesTheCaller) {
    host_.failUnsupportedSettingKeys();
    EXPECT_THROW(toSetting(SettingKey::FONT_SIZE, host_), ::kurno::testing::InjectedSettingsFailure);
    // The list is asked before any property is read, so its failure leaves the getters untouched.
    EXPECT_EQ(host_.totalGetterCalls(), 0);
}

}  // namespace
}  // namespace com::kurno::sync::data::adapter
