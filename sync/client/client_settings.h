/*
 * Declares the interface a host implements so the library can read and write its browser settings.
 * Each property is a pure virtual getter paired with a setter, plus one query for the keys the
 * host cannot serve, and implementations derive from util::Object. Getters are const and setters
 * are not, so reads work through a const reference.
 */
#pragma once

#include <vector>

#include "sync/data/model/object.h"
#include "sync/data/settings/font_size.h"
#include "sync/data/settings/news_settings.h"
#include "sync/data/settings/search_engine.h"
#include "sync/data/settings/setting_key.h"
#include "sync/data/settings/speed_dial_theme.h"

namespace com::kurno::sync::client {

// The host's browser settings, read when a setting is captured or imported and written when a
// synced setting arrives. Which setting key mirrors which property is the library's settings
// mapping; the operations are declared in the order hosts rely on: the 30 getters by name,
// the 30 setters in the same order, then getUnsupportedSettingKeys.
class ClientSettings : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.client.ClientSettings", util::Object)

    virtual bool acceptableAdsEnabled() const = 0;
    virtual bool adBlockEnabled() const = 0;
    virtual bool backgroundDownloadsEnabled() const = 0;
    virtual bool backgroundMediaPlaybackEnabled() const = 0;
    virtual bool blockAppRedirectsEnabled() const = 0;
    virtual bool blockPopUpsByAdBlockEnabled() const = 0;
    virtual bool blockPopUpsByWebEngineEnabled() const = 0;
    virtual bool clearHistoryOnExitEnabled() const = 0;
    virtual bool closeNormalTabsOnExitEnabled() const = 0;
    virtual bool crashReportingEnabled() const = 0;
    virtual bool doNotTrackEnabled() const = 0;
    // Like newsSettings, searchEngine and speedDialTheme, returned by value as a data::settings
    // type; setFontSize takes the same type back.
    virtual data::settings::FontSize fontSize() const = 0;
    virtual bool frequentlyVisitedEnabled() const = 0;
    virtual bool httpsEverywhereEnabled() const = 0;
    virtual data::settings::NewsSettings newsSettings() const = 0;
    virtual bool orientationLockEnabled() const = 0;
    virtual bool personalizedAdsEnabled() const = 0;
    virtual bool saveMediaProgressEnabled() const = 0;
    virtual data::settings::SearchEngine searchEngine() const = 0;
    virtual bool searchSuggestionsEnabled() const = 0;
    virtual bool showHeadlinesOnlyEnabled() const = 0;
    virtual bool showMediaProgressEnabled() const = 0;
    virtual bool showNewsFeedEnabled() const = 0;
    virtual bool showQrScannedEnabled() const = 0;
    virtual bool showSpeedDialOnStartEnabled() const = 0;
    // The fourth and last non-bool getter; the four sit at getter positions 12, 15, 19 and 26,
    // matched by setters at the same positions.
    virtual data::settings::SpeedDialTheme speedDialTheme() const = 0;
    virtual bool startVrAutomaticallyEnabled() const = 0;
    virtual bool suggestMusicDownloadEnabled() const = 0;
    virtual bool useKurnoWebVideoPlayerEnabled() const = 0;
    // Last of the thirty getters; a setting added above needs its setter at the same position
    // below, or every later getter-setter pairing shifts by one.
    virtual bool uxImprovementProgramEnabled() const = 0;

    // Setters mirror the getters one to one by position: setFontSize is twelfth here as fontSize
    // is twelfth above.
    virtual void setAcceptableAdsEnabled(bool value) = 0;
    virtual void setAdBlockEnabled(bool value) = 0;
    virtual void setBackgroundDownloadsEnabled(bool value) = 0;
    virtual void setBackgroundMediaPlaybackEnabled(bool value) = 0;
    virtual void setBlockAppRedirectsEnabled(bool value) = 0;
    virtual void setBlockPopUpsByAdBlockEnabled(bool value) = 0;
    virtual void setBlockPopUpsByWebEngineEnabled(bool value) = 0;
    virtual void setClearHistoryOnExitEnabled(bool value) = 0;
    virtual void setCloseNormalTabsOnExitEnabled(bool value) = 0;
    virtual void setCrashReportingEnabled(bool value) = 0;
    virtual void setDoNotTrackEnabled(bool value) = 0;
    virtual void setFontSize(data::settings::FontSize value) = 0;
    virtual void setFrequentlyVisitedEnabled(bool value) = 0;
    virtual void setHttpsEverywhereEnabled(bool value) = 0;
    // Takes NewsSettings by const reference, the only setter that does not take its value by copy.
    virtual void setNewsSettings(const data::settings::NewsSettings& value) = 0;
    virtual void setOrientationLockEnabled(bool value) = 0;
    virtual void setPersonalizedAdsEnabled(bool value) = 0;
    virtual void setSaveMediaProgressEnabled(bool value) = 0;
    // Nineteenth setter, matching searchEngine, and like it uses data::settings::SearchEngine by
    // value.
    virtual void setSearchEngine(data::settings::SearchEngine value) = 0;
    virtual void setSearchSuggestionsEnabled(bool value) = 0;
    virtual void setShowHeadlinesOnlyEnabled(bool value) = 0;
    virtual void setShowMediaProgressEnabled(bool value) = 0;
    virtual void setShowNewsFeedEnabled(bool value) = 0;
    virtual void setShowQrScannedEnabled(bool value) = 0;
    virtual void setShowSpeedDialOnStartEnabled(bool value) = 0;
    virtual void setSpeedDialTheme(data::settings::SpeedDialTheme value) = 0;
    virtual void setStartVrAutomaticallyEnabled(bool value) = 0;
    virtual void setSuggestMusicDownloadEnabled(bool value) = 0;
    virtual void setUseKurnoWebVideoPlayerEnabled(bool value) = 0;
    // Last setter, pairing with uxImprovementProgramEnabled as thirtieth of both blocks.
    virtual void setUxImprovementProgramEnabled(bool value) = 0;

    // Keys this host does not support: they are never read for a sync.
    virtual std::vector<data::settings::SettingKey> getUnsupportedSettingKeys() const = 0;
};

}  // namespace com::kurno::sync::client
