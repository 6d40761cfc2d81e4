/*
 * Tests the settings vocabulary. It checks that the FontSize, SearchEngine, SpeedDialTheme and
 * SettingKey constants keep their declaration order, and that settingKeyValues returns all thirty
 * keys in a fresh list on each call. It also checks that a key's text is its name and parses back
 * through settingKeyValueOf, and that any other name raises IllegalArgumentException carrying that
 * name.
 */
#include "sync/data/settings/setting_key.h"

#include <string>

#include <gtest/gtest.h>

#include "sync/data/model/illegal_argument_exception.h"
#include "sync/data/settings/font_size.h"
#include "sync/data/settings/search_engine.h"
#include "sync/data/settings/speed_dial_theme.h"

namespace com::kurno::sync::data::settings {
namespace {

// Joins an enum's names with single spaces in enumValues order, so one string comparison checks
// both the set of constants and their order; an enum with no constants gives an empty string.
template <class E>
std::string namesInOrder() {
    std::string joined;
    for (E each : util::enumValues<E>()) {
        if (!joined.empty()) joined += " ";
        joined += util::enumName(each);
    }
    return joined;
}

// Ordinals are fixed for hosts, so the order of the constants is part of the contract.
TEST(SettingsVocabulary, ConstantsInDeclarationOrder) {
    // Any reordering, insertion or renaming in these enums changes the joined string and fails
    // here.
    EXPECT_EQ(namesInOrder<FontSize>(), "REGULAR SMALL LARGE");
    EXPECT_EQ(namesInOrder<SearchEngine>(),
              "GOOGLE YAHOO BING DUCKDUCKGO YANDEX BAIDU YAHOO_JAPAN WIKIPEDIA YOUTUBE AMAZON KURNO_FIND");
    EXPECT_EQ(namesInOrder<SpeedDialTheme>(),
              "OTHER DEFAULT KURNO HAWAIIAN_MIX CITY SURFER VILLAGE FLOWERS DREAMS");
    EXPECT_EQ(
        namesInOrder<SettingKey>(),
        "AD_BLOCK_ENABLED ACCEPTABLE_ADS_ENABLED BLOCK_POP_UPS_BY_AD_BLOCK_ENABLED "
        "BLOCK_POP_UPS_BY_WEB_ENGINE_ENABLED BLOCK_APP_REDIRECTS_ENABLED SPEED_DIAL_THEME_ID FONT_SIZE "
        "FREQUENTLY_VISITED_ENABLED SHOW_NEWS_FEED_ENABLED SHOW_HEADLINES_ONLY_ENABLED NEWS_SETTINGS_JSON "
        "DO_NOT_TRACK_ENABLED HTTPS_EVERYWHERE_ENABLED PERSONALIZED_ADS_ENABLED "
        "UX_IMPROVEMENT_PROGRAM_ENABLED "
        "CRASH_REPORTING_ENABLED SHOW_SPEED_DIAL_ON_START_ENABLED SEARCH_ENGINE_ID "
        "SEARCH_SUGGESTIONS_ENABLED "
        "SHOW_QR_SCANNER_ENABLED ORIENTATION_LOCK_ENABLED SAVE_MEDIA_PROGRESS_ENABLED "
        "SHOW_MEDIA_PROGRESS_ENABLED USE_KURNO_WEB_VIDEO_PLAYER_ENABLED BACKGROUND_MEDIA_PLAYBACK_ENABLED "
        "START_VR_AUTOMATICALLY_ENABLED SUGGEST_MUSIC_DOWNLOAD_ENABLED BACKGROUND_DOWNLOADS_ENABLED "
        "CLOSE_NORMAL_TABS_ON_EXIT_ENABLED CLEAR_HISTORY_ON_EXIT_ENABLED");
}

TEST(SettingKey, ValuesAreAllKeysInOrderAsANewListEachTime) {
    auto first = settingKeyValues();
    // Thirty matches the size of the SettingKey descriptor's names array.
    ASSERT_EQ(first.size(), 30u);
    std::string names;
    for (SettingKey key : first)
        names += std::string(names.empty() ? "" : " ") + std::string(settingKeyText(key));
    EXPECT_EQ(names, namesInOrder<SettingKey>());
    // Hosts know the keys by these ordinals.
    EXPECT_EQ(util::enumOrdinal(SettingKey::FONT_SIZE), 6);
    EXPECT_EQ(util::enumOrdinal(SettingKey::CLEAR_HISTORY_ON_EXIT_ENABLED), 29);
    // Clearing the first list must not shrink what a later call returns, which shows that each
    // call builds its own list.
    first.clear();
    EXPECT_EQ(settingKeyValues().size(), 30u);
}

TEST(SettingKey, KeyTextIsTheKeysOwnName) {
    for (SettingKey key : settingKeyValues()) {
        EXPECT_EQ(settingKeyText(key), util::enumName(key));
        // Round trip: the text of every key parses back to that same key.
        EXPECT_EQ(settingKeyValueOf(settingKeyText(key)), key);
    }
    EXPECT_EQ(settingKeyText(SettingKey::AD_BLOCK_ENABLED), "AD_BLOCK_ENABLED");
    EXPECT_EQ(settingKeyText(SettingKey::SHOW_QR_SCANNER_ENABLED), "SHOW_QR_SCANNER_ENABLED");
}

TEST(SettingKey, ValueOfRejectsNamesOfNoKey) {
    // Covers a wrong case, a trailing space, empty text and an unknown name; each must be
    // rejected.
    for (const std::string name : {"ad_block_enabled", "AD_BLOCK_ENABLED ", "", "NOT_A_KEY"}) {
        try {
            settingKeyValueOf(name);
            ADD_FAILURE() << "accepted [" << name << "]";
        } catch (const util::IllegalArgumentException& error) {
            // The message is the fixed prefix followed by the name exactly as given, so the empty
            // name yields the prefix alone.
            EXPECT_EQ(std::string(error.what()), "Invalid enum value name: " + name);
        }
    }
}

}  // namespace
}  // namespace com::kurno::sync::data::settings
