#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sync/client/client_settings.h"

namespace kurno::testing {

// The values behind FakeClientSettings. Tests read and write them directly; only calls through
// the ClientSettings interface are counted. Defaults: false, REGULAR, GOOGLE, DEFAULT, and news
// settings with nothing chosen.
struct ClientSettingsValues {
    using FontSize = com::kurno::sync::data::settings::FontSize;
    using NewsSettings = com::kurno::sync::data::settings::NewsSettings;
    using SearchEngine = com::kurno::sync::data::settings::SearchEngine;
    using SpeedDialTheme = com::kurno::sync::data::settings::SpeedDialTheme;

    bool acceptableAdsEnabled = false;
    bool adBlockEnabled = false;
    bool backgroundDownloadsEnabled = false;
    bool backgroundMediaPlaybackEnabled = false;
    bool blockAppRedirectsEnabled = false;
    bool blockPopUpsByAdBlockEnabled = false;
    bool blockPopUpsByWebEngineEnabled = false;
    bool clearHistoryOnExitEnabled = false;
    bool closeNormalTabsOnExitEnabled = false;
    bool crashReportingEnabled = false;
    bool doNotTrackEnabled = false;
    FontSize fontSize = FontSize::REGULAR;
    bool frequentlyVisitedEnabled = false;
    bool httpsEverywhereEnabled = false;
    NewsSettings newsSettings{std::nullopt, std::nullopt, std::nullopt, {}};
    bool orientationLockEnabled = false;
    bool personalizedAdsEnabled = false;
    bool saveMediaProgressEnabled = false;
    SearchEngine searchEngine = SearchEngine::GOOGLE;
    bool searchSuggestionsEnabled = false;
    bool showHeadlinesOnlyEnabled = false;
    bool showMediaProgressEnabled = false;
    bool showNewsFeedEnabled = false;
    bool showQrScannedEnabled = false;
    bool showSpeedDialOnStartEnabled = false;
    SpeedDialTheme speedDialTheme = SpeedDialTheme::DEFAULT;
    bool startVrAutomaticallyEnabled = false;
    bool suggestMusicDownloadEnabled = false;
    bool useKurnoWebVideoPlayerEnabled = false;
    bool uxImprovementProgramEnabled = false;

    bool operator==(const ClientSettingsValues&) const = default;
};

// What a failing getter or setter of FakeClientSettings throws.
class InjectedSettingsFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host's browser settings, in memory: every property, a configurable list of unsupported
// keys, per-property call counts and failures on demand. Properties are named as in
// ClientSettings ("adBlockEnabled"); a name of no property is a test error (std::invalid_argument).
class FakeClientSettings final : public com::kurno::sync::client::ClientSettings {
public:
    using FontSize = ClientSettingsValues::FontSize;
    using NewsSettings = ClientSettingsValues::NewsSettings;
    using SearchEngine = ClientSettingsValues::SearchEngine;
    using SettingKey = com::kurno::sync::data::settings::SettingKey;
    using SpeedDialTheme = ClientSettingsValues::SpeedDialTheme;

    // The 30 property names in interface order.
    static const std::array<std::string_view, 30>& propertyNames();

    ClientSettingsValues values;
    // Called after every write through a setter: a host that keeps its settings on disk saves
    // them here.
    std::function<void()> afterWrite;
    // Called before every read through a getter (the unsupported keys included): a test that
    // changes the host between two of the engine's calls does it here.
    std::function<void()> beforeRead;
    // What getUnsupportedSettingKeys answers; none by default.
    std::vector<SettingKey> unsupportedSettingKeys;

    int getterCalls(std::string_view property) const;
    int setterCalls(std::string_view property) const;
    int totalGetterCalls() const;
    int totalSetterCalls() const;
    int unsupportedSettingKeysCalls() const { return unsupportedSettingKeysCalls_; }

    // From now on the property's getter (or setter) throws InjectedSettingsFailure; a failing
    // setter changes nothing. Failing calls are counted too.
    void failGetter(std::string_view property);
    void failSetter(std::string_view property);
    void failUnsupportedSettingKeys() { unsupportedSettingKeysFail_ = true; }

    bool acceptableAdsEnabled() const override;
    bool adBlockEnabled() const override;
    bool backgroundDownloadsEnabled() const override;
    bool backgroundMediaPlaybackEnabled() const override;
    bool blockAppRedirectsEnabled() const override;
    bool blockPopUpsByAdBlockEnabled() const override;
    bool blockPopUpsByWebEngineEnabled() const override;
    bool clearHistoryOnExitEnabled() const override;
    bool closeNormalTabsOnExitEnabled() const override;
    bool crashReportingEnabled() const override;
    bool doNotTrackEnabled() const override;
    FontSize fontSize() const override;
    bool frequentlyVisitedEnabled() const override;
    bool httpsEverywhereEnabled() const override;
    NewsSettings newsSettings() const override;
    bool orientationLockEnabled() const override;
    bool personalizedAdsEnabled() const override;
    bool saveMediaProgressEnabled() const override;
    SearchEngine searchEngine() const override;
    bool searchSuggestionsEnabled() const override;
    bool showHeadlinesOnlyEnabled() const override;
    bool showMediaProgressEnabled() const override;
    bool showNewsFeedEnabled() const override;
    bool showQrScannedEnabled() const override;
    bool showSpeedDialOnStartEnabled() const override;
    SpeedDialTheme speedDialTheme() const override;
    bool startVrAutomaticallyEnabled() const override;
    bool suggestMusicDownloadEnabled() const override;
    bool useKurnoWebVideoPlayerEnabled() const override;
    bool uxImprovementProgramEnabled() const override;

    void setAcceptableAdsEnabled(bool value) override;
    void setAdBlockEnabled(bool value) override;
    void setBackgroundDownloadsEnabled(bool value) override;
    void setBackgroundMediaPlaybackEnabled(bool value) override;
    void setBlockAppRedirectsEnabled(bool value) override;
    void setBlockPopUpsByAdBlockEnabled(bool value) override;
    void setBlockPopUpsByWebEngineEnabled(bool value) override;
    void setClearHistoryOnExitEnabled(bool value) override;
    void setCloseNormalTabsOnExitEnabled(bool value) override;
    void setCrashReportingEnabled(bool value) override;
    void setDoNotTrackEnabled(bool value) override;
    void setFontSize(FontSize value) override;
    void setFrequentlyVisitedEnabled(bool value) override;
    void setHttpsEverywhereEnabled(bool value) override;
    void setNewsSettings(const NewsSettings& value) override;
    void setOrientationLockEnabled(bool value) override;
    void setPersonalizedAdsEnabled(bool value) override;
    void setSaveMediaProgressEnabled(bool value) override;
    void setSearchEngine(SearchEngine value) override;
    void setSearchSuggestionsEnabled(bool value) override;
    void setShowHeadlinesOnlyEnabled(bool value) override;
    void setShowMediaProgressEnabled(bool value) override;
    void setShowNewsFeedEnabled(bool value) override;
    void setShowQrScannedEnabled(bool value) override;
    void setShowSpeedDialOnStartEnabled(bool value) override;
    void setSpeedDialTheme(SpeedDialTheme value) override;
    void setStartVrAutomaticallyEnabled(bool value) override;
    void setSuggestMusicDownloadEnabled(bool value) override;
    void setUseKurnoWebVideoPlayerEnabled(bool value) override;
    void setUxImprovementProgramEnabled(bool value) override;

    std::vector<SettingKey> getUnsupportedSettingKeys() const override;

private:
    // Counts the call, then throws if the property was made to fail.
    void recordGet(std::string_view property) const;
    void recordSet(std::string_view property);

    // The engine may read settings from several threads at once (change notices come from any
    // thread), so the call counts are kept under a lock.
    mutable std::mutex callsMutex_;
    mutable std::map<std::string, int, std::less<>> getterCalls_;
    std::map<std::string, int, std::less<>> setterCalls_;
    std::set<std::string, std::less<>> failingGetters_;
    std::set<std::string, std::less<>> failingSetters_;
    mutable std::atomic<int> unsupportedSettingKeysCalls_ = 0;
    bool unsupportedSettingKeysFail_ = false;
};

}  // namespace kurno::testing
