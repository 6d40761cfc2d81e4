/*
 * Table tests of ClientSettingsApplier against a fake host that records its values and setter
 * calls, with a RecordingLogger on the test thread collecting ERROR lines. Each case builds a
 * Setting from raw key text, type and optional value, applies it to a fresh host and checks three
 * results: values equal to the defaults plus the case's change, the setter call count, and the
 * exact ERROR messages in order. Other tests show the host's unsupported-key list is neither read
 * nor honoured, and that an exception from a host setter reaches the caller with nothing logged.
 */
#include "sync/client/settings/client_settings_applier.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sync/client/log.h"
#include "sync/data/settings/setting_key.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/recording_logger.h"

namespace com::kurno::sync::synchronization::impl {
namespace {

using client::LogLevel;
using data::entity::Setting;
using data::entity::SettingType;
using data::settings::FontSize;
using data::settings::NewsCategory;
using data::settings::NewsSettings;
using data::settings::SearchEngine;
using data::settings::SettingKey;
using data::settings::SpeedDialTheme;
using ::kurno::testing::ClientSettingsValues;
using ::kurno::testing::FakeClientSettings;
using ::kurno::testing::RecordingLogger;

constexpr auto Bool = SettingType::BoolType;
constexpr auto Text = SettingType::StringType;
constexpr std::nullopt_t kAbsent = std::nullopt;

// Setter calls are counted apart from value changes because writing a value equal to the host's
// default, as the FALSE row does, calls a setter yet changes nothing.
struct ApplyCase {
    std::string_view name;
    std::string key;
    SettingType type;
    std::optional<std::string> value;
    // How the host's values change; null: they do not.
    std::function<void(ClientSettingsValues&)> change;
    int setterCalls;
    // The ERROR lines expected, in order.
    std::vector<std::string> errors;
};

// regionId is left out entirely, while the next constant has it as null: a missing key makes
// decoding fail, whereas an explicit null decodes to an empty region.
const std::string kNewsWithoutRegion = R"({"areaId":"a","areaName":"b","categories":[]})";
const std::string kNewsWithNullRegion =
    R"({"regionId":null,"areaId":"a","areaName":"b","categories":[{"id":"x","title":"X","isEnabled":true,"order":3}]})";
// categories holds a string instead of a list, so the whole text is rejected and logged verbatim.
const std::string kNewsWithWrongCategories =
    R"({"regionId":null,"areaId":null,"areaName":null,"categories":"x"})";

const std::vector<ApplyCase>& applyCases() {
    using V = ClientSettingsValues;
    // The rows show that boolean text matches true or false in any case but with no trimming; an
    // unparsable boolean is dropped silently even for a text key, since parsing comes before the
    // type check; on-exit keys never change through sync; constant names must match exactly in
    // case; an absent text value is logged as null; theme OTHER parses but is not written; and key
    // text of no exact key is ignored without a log line.
    static const std::vector<ApplyCase> cases{
        // Boolean settings.
        {"true in mixed capitals",
         "HTTPS_EVERYWHERE_ENABLED",
         Bool,
         "tRuE",
         [](V& v) { v.httpsEverywhereEnabled = true; },
         1,
         {}},
        {"false in capitals is written", "HTTPS_EVERYWHERE_ENABLED", Bool, "FALSE", nullptr, 1, {}},
        {"neither word", "HTTPS_EVERYWHERE_ENABLED", Bool, "yes", nullptr, 0, {}},
        {"word with a blank", "HTTPS_EVERYWHERE_ENABLED", Bool, "true ", nullptr, 0, {}},
        {"empty boolean", "HTTPS_EVERYWHERE_ENABLED", Bool, "", nullptr, 0, {}},
        {"absent boolean", "HTTPS_EVERYWHERE_ENABLED", Bool, kAbsent, nullptr, 0, {}},
        {"clear history on exit never changes",
         "CLEAR_HISTORY_ON_EXIT_ENABLED",
         Bool,
         "true",
         nullptr,
         0,
         {}},
        {"close tabs on exit never changes",
         "CLOSE_NORMAL_TABS_ON_EXIT_ENABLED",
         Bool,
         "TRUE",
         nullptr,
         0,
         {}},
        {"boolean for a text key",
         "FONT_SIZE",
         Bool,
         "false",
         nullptr,
         0,
         {"Cannot set boolean value for key FONT_SIZE"}},
        {"boolean for news settings",
         "NEWS_SETTINGS_JSON",
         Bool,
         "True",
         nullptr,
         0,
         {"Cannot set boolean value for key NEWS_SETTINGS_JSON"}},
        {"non-boolean for a text key is silent", "FONT_SIZE", Bool, "LARGE", nullptr, 0, {}},
        {"absent boolean for a text key is silent", "SEARCH_ENGINE_ID", Bool, kAbsent, nullptr, 0, {}},
        // Text settings.
        {"speed dial theme",
         "SPEED_DIAL_THEME_ID",
         Text,
         "CITY",
         [](V& v) { v.speedDialTheme = SpeedDialTheme::CITY; },
         1,
         {}},
        {"speed dial theme in lower case",
         "SPEED_DIAL_THEME_ID",
         Text,
         "city",
         nullptr,
         0,
         {"Cannot parse speed dial theme: value=[city]."}},
        {"speed dial theme OTHER is not applied", "SPEED_DIAL_THEME_ID", Text, "OTHER", nullptr, 0, {}},
        {"absent speed dial theme",
         "SPEED_DIAL_THEME_ID",
         Text,
         kAbsent,
         nullptr,
         0,
         {"Cannot parse speed dial theme: value=[null]."}},
        {"font size", "FONT_SIZE", Text, "SMALL", [](V& v) { v.fontSize = FontSize::SMALL; }, 1, {}},
        {"font size of no constant",
         "FONT_SIZE",
         Text,
         "Large",
         nullptr,
         0,
         {"Cannot parse font size: value=[Large]."}},
        {"absent font size",
         "FONT_SIZE",
         Text,
         kAbsent,
         nullptr,
         0,
         {"Cannot parse font size: value=[null]."}},
        {"search engine",
         "SEARCH_ENGINE_ID",
         Text,
         "DUCKDUCKGO",
         [](V& v) { v.searchEngine = SearchEngine::DUCKDUCKGO; },
         1,
         {}},
        {"search engine of no constant",
         "SEARCH_ENGINE_ID",
         Text,
         "duckduckgo",
         nullptr,
         0,
         {"Cannot parse search engine: value=[duckduckgo]."}},
        {"news settings with a null region",
         "NEWS_SETTINGS_JSON",
         Text,
         kNewsWithNullRegion,
         [](V& v) {
             // Decoded from kNewsWithNullRegion: no region, area a, name b, and one enabled
             // category x titled X with order 3.
             v.newsSettings = NewsSettings(std::nullopt, "a", "b", {NewsCategory("x", "X", true, 3)});
         },
         1,
         {}},
        {"news settings without region",
         "NEWS_SETTINGS_JSON",
         Text,
         kNewsWithoutRegion,
         nullptr,
         0,
         {"Cannot parse news settings: value=[" + kNewsWithoutRegion + "]."}},
        {"news settings with wrong categories",
         "NEWS_SETTINGS_JSON",
         Text,
         kNewsWithWrongCategories,
         nullptr,
         0,
         {"Cannot parse news settings: value=[" + kNewsWithWrongCategories + "]."}},
        {"malformed news settings",
         "NEWS_SETTINGS_JSON",
         Text,
         "{\"regionId\":",
         nullptr,
         0,
         {"Cannot parse news settings: value=[{\"regionId\":]."}},
        {"absent news settings",
         "NEWS_SETTINGS_JSON",
         Text,
         kAbsent,
         nullptr,
         0,
         {"Cannot parse news settings: value=[null]."}},
        {"text for a boolean key",
         "AD_BLOCK_ENABLED",
         Text,
         "true",
         nullptr,
         0,
         {"Cannot set string value for key AD_BLOCK_ENABLED"}},
        {"text for an on-exit key",
         "CLEAR_HISTORY_ON_EXIT_ENABLED",
         Text,
         kAbsent,
         nullptr,
         0,
         {"Cannot set string value for key CLEAR_HISTORY_ON_EXIT_ENABLED"}},
        // Keys of no setting.
        {"unknown key", "NOT_A_KEY", Bool, "true", nullptr, 0, {}},
        {"key in the wrong case", "ad_block_enabled", Bool, "true", nullptr, 0, {}},
        {"text key in the wrong case", "font_size", Text, "LARGE", nullptr, 0, {}},
        {"key with a blank", "FONT_SIZE ", Text, "LARGE", nullptr, 0, {}},
    };
    return cases;
}

// SetUp installs the recorder as this thread's logger and TearDown removes it; as loggers are per
// thread and never cleared otherwise, a left-over recorder would catch later tests' log lines.
class ClientSettingsApplierTest : public ::testing::Test {
protected:
    void SetUp() override { client::setLogger(logger_); }
    void TearDown() override { client::setLogger(nullptr); }

    // Every recorded event must be ERROR; an event of another level fails the test, but its
    // message is still returned so the list comparison shows it.
    std::vector<std::string> errors() const {
        std::vector<std::string> messages;
        for (const auto& event : logger_->events()) {
            EXPECT_EQ(event.level, LogLevel::ERROR) << event.message;
            messages.push_back(event.message);
        }
        return messages;
    }

    std::shared_ptr<RecordingLogger> logger_ = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeClientSettings> host_ = std::make_shared<FakeClientSettings>();
};

TEST_F(ClientSettingsApplierTest, AppliesOrRejectsEachSettingAsItMust) {
    for (const auto& each : applyCases()) {
        SCOPED_TRACE(each.name);
        // The recorder is cleared rather than replaced because it is the one installed in SetUp; a
        // new host per case keeps values and call counts from leaking between rows.
        logger_->clear();
        host_ = std::make_shared<FakeClientSettings>();

        ClientSettingsApplier(host_).applySetting(Setting(each.key, each.type, each.value));

        ClientSettingsValues expected;
        if (each.change) each.change(expected);
        EXPECT_TRUE(host_->values == expected);
        EXPECT_EQ(host_->totalSetterCalls(), each.setterCalls);
        EXPECT_EQ(errors(), each.errors);
        // Applying never asks the host for its unsupported keys.
        EXPECT_EQ(host_->unsupportedSettingKeysCalls(), 0);
    }
}

// Every key is declared unsupported, yet the boolean is still written.
TEST_F(ClientSettingsApplierTest, AppliesKeysTheHostDeclaresUnsupported) {
    host_->unsupportedSettingKeys = data::settings::settingKeyValues();
    ClientSettingsApplier(host_).applySetting(Setting("AD_BLOCK_ENABLED", Bool, "true"));
    EXPECT_TRUE(host_->values.adBlockEnabled);
    EXPECT_EQ(host_->unsupportedSettingKeysCalls(), 0);
}

// The fake's font size setter throws; neither the applier nor the binding catches it, so the value
// keeps its default REGULAR and no ERROR line is logged.
TEST_F(ClientSettingsApplierTest, FailingSetterReachesTheCaller) {
    host_->failSetter("fontSize");
    const ClientSettingsApplier applier(host_);
    EXPECT_THROW(applier.applySetting(Setting("FONT_SIZE", Text, "LARGE")),
                 ::kurno::testing::InjectedSettingsFailure);
    EXPECT_EQ(host_->values.fontSize, FontSize::REGULAR);
    EXPECT_TRUE(logger_->events().empty());
}

}  // namespace
}  // namespace com::kurno::sync::synchronization::impl
