/*
 * Builds a compile-time table that binds each SettingKey to its kind, a reader that renders the
 * host's current value as text, and a writer: a boolean setter for boolean keys, or a
 * parse-and-apply function for text keys. Row helpers leave unused slots null, and a static_assert
 * proves that row i holds the key of ordinal i and that every key has a row, so settingBinding can
 * index by ordinal. Text writers parse first and, on failure, log one ERROR with the raw value and
 * leave the host alone.
 */
#include "sync/client/settings/setting_binding.h"

#include <array>
#include <exception>
#include <string_view>

#include "sync/client/log.h"
#include "sync/data/json/json.h"

namespace com::kurno::sync::data::settings {

namespace {

using client::ClientSettings;
using entity::SettingType;

// A template over the member pointer gives each row its own plain function pointer, which a
// constexpr table can hold; the getter's result is rendered as "true" or "false".
template <bool (ClientSettings::*Getter)() const>
std::string booleanText(const ClientSettings& settings) {
    return (settings.*Getter)() ? "true" : "false";
}

template <void (ClientSettings::*Setter)(bool)>
void writeBooleanProperty(ClientSettings& settings, bool value) {
    (settings.*Setter)(value);
}

// Renders the host's current constant by its declared name.
template <class E, E (ClientSettings::*Getter)() const>
std::string constantName(const ClientSettings& settings) {
    return std::string(util::enumName((settings.*Getter)()));
}

std::string newsSettingsText(const ClientSettings& settings) {
    return util::json().encodeToString(settings.newsSettings());
}

// An absent value prints as null, so an absent font size logs "Cannot parse font size:
// value=[null]."
void logUnparsable(std::string_view what, const std::optional<std::string>& value) {
    client::logError("Cannot parse " + std::string(what) + ": value=[" + value.value_or("null") + "].");
}

// The name must match a constant exactly, so "city" finds no theme; an absent value also yields
// empty, and the caller logs both alike.
template <class E>
std::optional<E> constantNamed(const std::optional<std::string>& value) {
    return value ? util::enumFromName<E>(*value) : std::nullopt;
}

void applySpeedDialTheme(ClientSettings& settings, const std::optional<std::string>& value) {
    const auto theme = constantNamed<SpeedDialTheme>(value);
    if (!theme) {
        logUnparsable("speed dial theme", value);
        return;
    }
    // OTHER names no theme the host could show, so it never replaces the host's own choice.
    if (*theme != SpeedDialTheme::OTHER) {
        settings.setSpeedDialTheme(*theme);
    }
}

void applyFontSize(ClientSettings& settings, const std::optional<std::string>& value) {
    const auto size = constantNamed<FontSize>(value);
    if (!size) {
        logUnparsable("font size", value);
        return;
    }
    settings.setFontSize(*size);
}

void applySearchEngine(ClientSettings& settings, const std::optional<std::string>& value) {
    const auto engine = constantNamed<SearchEngine>(value);
    if (!engine) {
        logUnparsable("search engine", value);
        return;
    }
    settings.setSearchEngine(*engine);
}

// An absent value returns empty without decoding. Any std::exception from decoding becomes empty;
// an exception of another type still propagates.
std::optional<NewsSettings> readNewsSettings(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    try {
        return util::json().decodeFromString<NewsSettings>(*value);
    } catch (const std::exception&) {
        // Malformed text, a missing key or a wrong kind of value: the caller logs it.
        return std::nullopt;
    }
}

void applyNewsSettings(ClientSettings& settings, const std::optional<std::string>& value) {
    const auto news = readNewsSettings(value);
    if (!news) {
        logUnparsable("news settings", value);
        return;
    }
    settings.setNewsSettings(*news);
}

// writeBoolean is set and applyText left null; the applier reaches writeBoolean only after its
// type check.
template <bool (ClientSettings::*Getter)() const, void (ClientSettings::*Setter)(bool)>
constexpr SettingBinding booleanSetting(SettingKey key) {
    return {key, SettingType::BoolType, &booleanText<Getter>, &writeBooleanProperty<Setter>, nullptr};
}

// Read for sync but never written by it: the host's on-exit clean-up stays a local choice.
template <bool (ClientSettings::*Getter)() const>
constexpr SettingBinding readOnlyBooleanSetting(SettingKey key) {
    // Both writers are null: text for these keys fails the applier's type check, and its null
    // check skips the boolean write, so neither slot is called.
    return {key, SettingType::BoolType, &booleanText<Getter>, nullptr, nullptr};
}

// Only applyText is set, and it is never null for a text row, so the applier calls it with no null
// check.
constexpr SettingBinding textSetting(SettingKey key, std::string (*read)(const ClientSettings&),
                                     void (*apply)(ClientSettings&, const std::optional<std::string>&)) {
    return {key, SettingType::StringType, read, nullptr, apply};
}

using K = SettingKey;
using S = ClientSettings;

// One row per key, in declaration order. Note SHOW_QR_SCANNER_ENABLED mirrors the property
// spelled showQrScannedEnabled.
constexpr std::array<SettingBinding, 30> kBindings{
    booleanSetting<&S::adBlockEnabled, &S::setAdBlockEnabled>(K::AD_BLOCK_ENABLED),
    booleanSetting<&S::acceptableAdsEnabled, &S::setAcceptableAdsEnabled>(K::ACCEPTABLE_ADS_ENABLED),
    booleanSetting<&S::blockPopUpsByAdBlockEnabled, &S::setBlockPopUpsByAdBlockEnabled>(
        K::BLOCK_POP_UPS_BY_AD_BLOCK_ENABLED),
    booleanSetting<&S::blockPopUpsByWebEngineEnabled, &S::setBlockPopUpsByWebEngineEnabled>(
        K::BLOCK_POP_UPS_BY_WEB_ENGINE_ENABLED),
    booleanSetting<&S::blockAppRedirectsEnabled, &S::setBlockAppRedirectsEnabled>(
        K::BLOCK_APP_REDIRECTS_ENABLED),
    textSetting(K::SPEED_DIAL_THEME_ID, &constantName<SpeedDialTheme, &S::speedDialTheme>,
                &applySpeedDialTheme),
    textSetting(K::FONT_SIZE, &constantName<FontSize, &S::fontSize>, &applyFontSize),
    booleanSetting<&S::frequentlyVisitedEnabled, &S::setFrequentlyVisitedEnabled>(
        K::FREQUENTLY_VISITED_ENABLED),
    booleanSetting<&S::showNewsFeedEnabled, &S::setShowNewsFeedEnabled>(K::SHOW_NEWS_FEED_ENABLED),
    booleanSetting<&S::showHeadlinesOnlyEnabled, &S::setShowHeadlinesOnlyEnabled>(
        K::SHOW_HEADLINES_ONLY_ENABLED),
    textSetting(K::NEWS_SETTINGS_JSON, &newsSettingsText, &applyNewsSettings),
    booleanSetting<&S::doNotTrackEnabled, &S::setDoNotTrackEnabled>(K::DO_NOT_TRACK_ENABLED),
    booleanSetting<&S::httpsEverywhereEnabled, &S::setHttpsEverywhereEnabled>(K::HTTPS_EVERYWHERE_ENABLED),
    booleanSetting<&S::personalizedAdsEnabled, &S::setPersonalizedAdsEnabled>(K::PERSONALIZED_ADS_ENABLED),
    booleanSetting<&S::uxImprovementProgramEnabled, &S::setUxImprovementProgramEnabled>(
        K::UX_IMPROVEMENT_PROGRAM_ENABLED),
    booleanSetting<&S::crashReportingEnabled, &S::setCrashReportingEnabled>(K::CRASH_REPORTING_ENABLED),
    booleanSetting<&S::showSpeedDialOnStartEnabled, &S::setShowSpeedDialOnStartEnabled>(
        K::SHOW_SPEED_DIAL_ON_START_ENABLED),
    textSetting(K::SEARCH_ENGINE_ID, &constantName<SearchEngine, &S::searchEngine>, &applySearchEngine),
    booleanSetting<&S::searchSuggestionsEnabled, &S::setSearchSuggestionsEnabled>(
        K::SEARCH_SUGGESTIONS_ENABLED),
    booleanSetting<&S::showQrScannedEnabled, &S::setShowQrScannedEnabled>(K::SHOW_QR_SCANNER_ENABLED),
    booleanSetting<&S::orientationLockEnabled, &S::setOrientationLockEnabled>(K::ORIENTATION_LOCK_ENABLED),
    booleanSetting<&S::saveMediaProgressEnabled, &S::setSaveMediaProgressEnabled>(
        K::SAVE_MEDIA_PROGRESS_ENABLED),
    booleanSetting<&S::showMediaProgressEnabled, &S::setShowMediaProgressEnabled>(
        K::SHOW_MEDIA_PROGRESS_ENABLED),
    booleanSetting<&S::useKurnoWebVideoPlayerEnabled, &S::setUseKurnoWebVideoPlayerEnabled>(
        K::USE_KURNO_WEB_VIDEO_PLAYER_ENABLED),
    booleanSetting<&S::backgroundMediaPlaybackEnabled, &S::setBackgroundMediaPlaybackEnabled>(
        K::BACKGROUND_MEDIA_PLAYBACK_ENABLED),
    booleanSetting<&S::startVrAutomaticallyEnabled, &S::setStartVrAutomaticallyEnabled>(
        K::START_VR_AUTOMATICALLY_ENABLED),
    booleanSetting<&S::suggestMusicDownloadEnabled, &S::setSuggestMusicDownloadEnabled>(
        K::SUGGEST_MUSIC_DOWNLOAD_ENABLED),
    booleanSetting<&S::backgroundDownloadsEnabled, &S::setBackgroundDownloadsEnabled>(
        K::BACKGROUND_DOWNLOADS_ENABLED),
    readOnlyBooleanSetting<&S::closeNormalTabsOnExitEnabled>(K::CLOSE_NORMAL_TABS_ON_EXIT_ENABLED),
    readOnlyBooleanSetting<&S::clearHistoryOnExitEnabled>(K::CLEAR_HISTORY_ON_EXIT_ENABLED),
};

// Moving FONT_SIZE ahead of SPEED_DIAL_THEME_ID would put ordinal 6 at index 5 and stop the build;
// the size check stops it too when a key is added without a row.
constexpr bool rowsInDeclarationOrder() {
    for (size_t i = 0; i < kBindings.size(); ++i) {
        if (static_cast<size_t>(kBindings[i].key) != i) return false;
    }
    return kBindings.size() == util::enumCount<SettingKey>();
}
static_assert(rowsInDeclarationOrder(), "one binding per setting key, in declaration order");

}  // namespace

// Valid keys always hit their own row because of the static_assert; at() throws std::out_of_range
// for an integer cast to a key outside the 30 rows.
const SettingBinding& settingBinding(SettingKey key) {
    return kBindings.at(static_cast<size_t>(key));
}

}  // namespace com::kurno::sync::data::settings
