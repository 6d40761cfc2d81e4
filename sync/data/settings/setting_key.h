#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::data::settings {

// The browser settings that travel between the host and the server, in their fixed order.
enum class SettingKey {
    AD_BLOCK_ENABLED,
    ACCEPTABLE_ADS_ENABLED,
    BLOCK_POP_UPS_BY_AD_BLOCK_ENABLED,
    BLOCK_POP_UPS_BY_WEB_ENGINE_ENABLED,
    BLOCK_APP_REDIRECTS_ENABLED,
    SPEED_DIAL_THEME_ID,
    FONT_SIZE,
    FREQUENTLY_VISITED_ENABLED,
    SHOW_NEWS_FEED_ENABLED,
    SHOW_HEADLINES_ONLY_ENABLED,
    NEWS_SETTINGS_JSON,
    DO_NOT_TRACK_ENABLED,
    HTTPS_EVERYWHERE_ENABLED,
    PERSONALIZED_ADS_ENABLED,
    UX_IMPROVEMENT_PROGRAM_ENABLED,
    CRASH_REPORTING_ENABLED,
    SHOW_SPEED_DIAL_ON_START_ENABLED,
    SEARCH_ENGINE_ID,
    SEARCH_SUGGESTIONS_ENABLED,
    SHOW_QR_SCANNER_ENABLED,
    ORIENTATION_LOCK_ENABLED,
    SAVE_MEDIA_PROGRESS_ENABLED,
    SHOW_MEDIA_PROGRESS_ENABLED,
    USE_KURNO_WEB_VIDEO_PLAYER_ENABLED,
    BACKGROUND_MEDIA_PLAYBACK_ENABLED,
    START_VR_AUTOMATICALLY_ENABLED,
    SUGGEST_MUSIC_DOWNLOAD_ENABLED,
    BACKGROUND_DOWNLOADS_ENABLED,
    CLOSE_NORMAL_TABS_ON_EXIT_ENABLED,
    CLEAR_HISTORY_ON_EXIT_ENABLED,
};

}  // namespace com::kurno::sync::data::settings

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::data::settings::SettingKey> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.data.settings.SettingKey";
    static constexpr std::array<std::string_view, 30> names{
        "AD_BLOCK_ENABLED",
        "ACCEPTABLE_ADS_ENABLED",
        "BLOCK_POP_UPS_BY_AD_BLOCK_ENABLED",
        "BLOCK_POP_UPS_BY_WEB_ENGINE_ENABLED",
        "BLOCK_APP_REDIRECTS_ENABLED",
        "SPEED_DIAL_THEME_ID",
        "FONT_SIZE",
        "FREQUENTLY_VISITED_ENABLED",
        "SHOW_NEWS_FEED_ENABLED",
        "SHOW_HEADLINES_ONLY_ENABLED",
        "NEWS_SETTINGS_JSON",
        "DO_NOT_TRACK_ENABLED",
        "HTTPS_EVERYWHERE_ENABLED",
        "PERSONALIZED_ADS_ENABLED",
        "UX_IMPROVEMENT_PROGRAM_ENABLED",
        "CRASH_REPORTING_ENABLED",
        "SHOW_SPEED_DIAL_ON_START_ENABLED",
        "SEARCH_ENGINE_ID",
        "SEARCH_SUGGESTIONS_ENABLED",
        "SHOW_QR_SCANNER_ENABLED",
        "ORIENTATION_LOCK_ENABLED",
        "SAVE_MEDIA_PROGRESS_ENABLED",
        "SHOW_MEDIA_PROGRESS_ENABLED",
        "USE_KURNO_WEB_VIDEO_PLAYER_ENABLED",
        "BACKGROUND_MEDIA_PLAYBACK_ENABLED",
        "START_VR_AUTOMATICALLY_ENABLED",
        "SUGGEST_MUSIC_DOWNLOAD_ENABLED",
        "BACKGROUND_DOWNLOADS_ENABLED",
        "CLOSE_NORMAL_TABS_ON_EXIT_ENABLED",
        "CLEAR_HISTORY_ON_EXIT_ENABLED",
    };
};

namespace com::kurno::sync::data::settings {

// The key text of a setting: the key's own name. It is what a `Setting` carries as its key and
// the uuid under which a setting is stored and synced.
constexpr std::string_view settingKeyText(SettingKey key) {
    return util::enumName(key);
}

// All keys in declaration order, as a new list on every call.
std::vector<SettingKey> settingKeyValues();

// The key of exactly that name (case-sensitive); any other name is an IllegalArgumentException
// "Invalid enum value name: <name>".
SettingKey settingKeyValueOf(std::string_view name);

}  // namespace com::kurno::sync::data::settings
