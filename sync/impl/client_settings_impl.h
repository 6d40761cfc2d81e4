/*
 * Answers every settings query for a desktop host with a fixed value and ignores every write. The
 * constructor lists each SettingKey as unsupported, and getUnsupportedSettingKeys returns that
 * list. newsSettings builds a new empty record on each read. No member reads from the host or
 * stores a written value, so every read returns the same answer.
 */
#pragma once

#include <vector>

#include "sync/client/client_settings.h"

namespace com::kurno::sync::impl {

// Fixed answers: a desktop host syncs no settings, so every key is reported unsupported and every
// write is dropped.
class ClientSettingsImpl final : public client::ClientSettings {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.impl.ClientSettingsImpl", client::ClientSettings)

    ClientSettingsImpl();

    // Every feature switch reads as off, whatever was last written, since the setters store
    // nothing.
    bool acceptableAdsEnabled() const override { return false; }
    bool adBlockEnabled() const override { return false; }
    bool backgroundDownloadsEnabled() const override { return false; }
    bool backgroundMediaPlaybackEnabled() const override { return false; }
    bool blockAppRedirectsEnabled() const override { return false; }
    bool blockPopUpsByAdBlockEnabled() const override { return false; }
    bool blockPopUpsByWebEngineEnabled() const override { return false; }
    bool clearHistoryOnExitEnabled() const override { return false; }
    bool closeNormalTabsOnExitEnabled() const override { return false; }
    bool crashReportingEnabled() const override { return false; }
    bool doNotTrackEnabled() const override { return false; }
    // Each enum setting answers with one fixed member: the regular font size here, and fixed
    // members for search engine and speed dial theme below.
    data::settings::FontSize fontSize() const override { return data::settings::FontSize::REGULAR; }
    bool frequentlyVisitedEnabled() const override { return false; }
    bool httpsEverywhereEnabled() const override { return false; }
    // Defined out of line; each read builds a record with its three optional values unset and an
    // empty list.
    data::settings::NewsSettings newsSettings() const override;
    bool orientationLockEnabled() const override { return false; }
    bool personalizedAdsEnabled() const override { return false; }
    bool saveMediaProgressEnabled() const override { return false; }
    // Fixed whatever setSearchEngine was given.
    data::settings::SearchEngine searchEngine() const override {
        return data::settings::SearchEngine::KURNO_FIND;
    }
    bool searchSuggestionsEnabled() const override { return false; }
    bool showHeadlinesOnlyEnabled() const override { return false; }
    bool showMediaProgressEnabled() const override { return false; }
    bool showNewsFeedEnabled() const override { return false; }
    bool showQrScannedEnabled() const override { return false; }
    bool showSpeedDialOnStartEnabled() const override { return false; }
    // Fixed whatever setSpeedDialTheme was given.
    data::settings::SpeedDialTheme speedDialTheme() const override {
        return data::settings::SpeedDialTheme::KURNO;
    }
    bool startVrAutomaticallyEnabled() const override { return false; }
    bool suggestMusicDownloadEnabled() const override { return false; }
    bool useKurnoWebVideoPlayerEnabled() const override { return false; }
    bool uxImprovementProgramEnabled() const override { return false; }

    // The setters take the value and drop it, so a later read still returns the fixed answer.
    void setAcceptableAdsEnabled(bool /*value*/) override {}
    void setAdBlockEnabled(bool /*value*/) override {}
    void setBackgroundDownloadsEnabled(bool /*value*/) override {}
    void setBackgroundMediaPlaybackEnabled(bool /*value*/) override {}
    void setBlockAppRedirectsEnabled(bool /*value*/) override {}
    void setBlockPopUpsByAdBlockEnabled(bool /*value*/) override {}
    void setBlockPopUpsByWebEngineEnabled(bool /*value*/) override {}
    void setClearHistoryOnExitEnabled(bool /*value*/) override {}
    void setCloseNormalTabsOnExitEnabled(bool /*value*/) override {}
    void setCrashReportingEnabled(bool /*value*/) override {}
    void setDoNotTrackEnabled(bool /*value*/) override {}
    // The font size written is dropped too, so fontSize stays at REGULAR.
    void setFontSize(data::settings::FontSize /*value*/) override {}
    void setFrequentlyVisitedEnabled(bool /*value*/) override {}
    void setHttpsEverywhereEnabled(bool /*value*/) override {}
    // Even a full news settings record is dropped; newsSettings keeps returning a new empty one.
    void setNewsSettings(const data::settings::NewsSettings& /*value*/) override {}
    void setOrientationLockEnabled(bool /*value*/) override {}
    void setPersonalizedAdsEnabled(bool /*value*/) override {}
    void setSaveMediaProgressEnabled(bool /*value*/) override {}
    void setSearchEngine(data::settings::SearchEngine /*value*/) override {}
    void setSearchSuggestionsEnabled(bool /*value*/) override {}
    void setShowHeadlinesOnlyEnabled(bool /*value*/) override {}
    void setShowMediaProgressEnabled(bool /*value*/) override {}
    void setShowNewsFeedEnabled(bool /*value*/) override {}
    void setShowQrScannedEnabled(bool /*value*/) override {}
    void setShowSpeedDialOnStartEnabled(bool /*value*/) override {}
    // Theme and search engine writes are dropped as well, so their reads stay at their fixed
    // members.
    void setSpeedDialTheme(data::settings::SpeedDialTheme /*value*/) override {}
    void setStartVrAutomaticallyEnabled(bool /*value*/) override {}
    void setSuggestMusicDownloadEnabled(bool /*value*/) override {}
    void setUseKurnoWebVideoPlayerEnabled(bool /*value*/) override {}
    void setUxImprovementProgramEnabled(bool /*value*/) override {}

    // Returns a copy of the list the constructor built, holding each SettingKey from ordinal 0 up
    // to the enum's count.
    std::vector<data::settings::SettingKey> getUnsupportedSettingKeys() const override {
        return unsupportedSettingKeys_;
    }

private:
    // Filled only in the constructor and never changed afterwards, so every call returns the same
    // keys in ordinal order.
    std::vector<data::settings::SettingKey> unsupportedSettingKeys_;
};

}  // namespace com::kurno::sync::impl
