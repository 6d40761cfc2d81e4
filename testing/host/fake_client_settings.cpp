/*
 * Gives the engine's tests an in-memory browser settings object whose every getter and setter goes
 * through recordGet or recordSet, which count the call per property under callsMutex_ and then
 * throw InjectedSettingsFailure for properties marked by failGetter or failSetter. Getters read
 * and setters write the public values struct; the optional beforeRead hook runs at the start of
 * each read, and afterWrite runs only once a setter has stored its value. Tests query the counts
 * by property name, and any name outside propertyNames is rejected with std::invalid_argument. The
 * unsupported-keys read keeps its own atomic count and failure flag instead of the per-property
 * maps.
 */
#include "testing/host/fake_client_settings.h"

#include <algorithm>
#include <numeric>

namespace kurno::testing {

namespace {

// Turns a test's property name into a map key after a linear search of the 30 known names, so a
// misspelt name throws std::invalid_argument instead of quietly reading or arming a count that no
// getter or setter ever touches.
std::string checkedProperty(std::string_view property) {
    const auto& names = FakeClientSettings::propertyNames();
    if (std::find(names.begin(), names.end(), property) == names.end()) {
        throw std::invalid_argument("FakeClientSettings has no property " + std::string(property));
    }
    return std::string(property);
}

// Answers 0 for a known property that was never called, since the maps only gain an entry on the
// first call; an unknown name still throws, even when the map is empty.
int countOf(const std::map<std::string, int, std::less<>>& counts, std::string_view property) {
    const auto found = counts.find(checkedProperty(property));
    return found == counts.end() ? 0 : found->second;
}

// Adds every property's count; an empty map gives 0. For example, three reads of adBlockEnabled
// and one of fontSize give 4.
int sumOf(const std::map<std::string, int, std::less<>>& counts) {
    return std::accumulate(counts.begin(), counts.end(), 0,
                           [](int sum, const auto& entry) { return sum + entry.second; });
}

}  // namespace

// A function-local static constexpr array, so every caller gets a reference to the same storage
// with no initialisation order to worry about; the names run alphabetically, in the same order as
// the getters and setters below.
const std::array<std::string_view, 30>& FakeClientSettings::propertyNames() {
    static constexpr std::array<std::string_view, 30> names{
        "acceptableAdsEnabled",
        "adBlockEnabled",
        "backgroundDownloadsEnabled",
        "backgroundMediaPlaybackEnabled",
        "blockAppRedirectsEnabled",
        "blockPopUpsByAdBlockEnabled",
        "blockPopUpsByWebEngineEnabled",
        "clearHistoryOnExitEnabled",
        "closeNormalTabsOnExitEnabled",
        "crashReportingEnabled",
        "doNotTrackEnabled",
        "fontSize",
        "frequentlyVisitedEnabled",
        "httpsEverywhereEnabled",
        "newsSettings",
        "orientationLockEnabled",
        "personalizedAdsEnabled",
        "saveMediaProgressEnabled",
        "searchEngine",
        "searchSuggestionsEnabled",
        "showHeadlinesOnlyEnabled",
        "showMediaProgressEnabled",
        "showNewsFeedEnabled",
        "showQrScannedEnabled",
        "showSpeedDialOnStartEnabled",
        "speedDialTheme",
        "startVrAutomaticallyEnabled",
        "suggestMusicDownloadEnabled",
        "useKurnoWebVideoPlayerEnabled",
        "uxImprovementProgramEnabled",
    };
    return names;
}

// The lock keeps the read from racing an increment in recordGet on another thread; if countOf
// throws for an unknown name, lock_guard still releases the mutex.
int FakeClientSettings::getterCalls(std::string_view property) const {
    const std::lock_guard lock(callsMutex_);
    return countOf(getterCalls_, property);
}
int FakeClientSettings::setterCalls(std::string_view property) const {
    const std::lock_guard lock(callsMutex_);
    return countOf(setterCalls_, property);
}
// Sums only the per-property getters, so calls to getUnsupportedSettingKeys are left out; those
// have their own count.
int FakeClientSettings::totalGetterCalls() const {
    const std::lock_guard lock(callsMutex_);
    return sumOf(getterCalls_);
}
int FakeClientSettings::totalSetterCalls() const {
    const std::lock_guard lock(callsMutex_);
    return sumOf(setterCalls_);
}

// Validates the name first, so an unknown property throws here and never lands in the set. Arming
// the same property twice changes nothing, since the set holds each name once.
void FakeClientSettings::failGetter(std::string_view property) {
    failingGetters_.insert(checkedProperty(property));
}
void FakeClientSettings::failSetter(std::string_view property) {
    failingSetters_.insert(checkedProperty(property));
}

// Does not check the name, because every caller passes a fixed literal from the list above.
void FakeClientSettings::recordGet(std::string_view property) const {
    // The hook runs before the lock is taken, so a hook that itself reads the counts does not try
    // to lock the non-recursive callsMutex_ a second time.
    if (beforeRead) beforeRead();
    {
        // The inner block releases the lock before the failure check, so the exception is thrown
        // with no lock held.
        const std::lock_guard lock(callsMutex_);
        ++getterCalls_[std::string(property)];
    }
    // The count is raised before this check, so a failing read still counts: two reads of a
    // property armed by failGetter give getterCalls 2 and two exceptions. The string_view lookup
    // works without a copy because the set's comparator is std::less<>.
    if (failingGetters_.contains(property)) {
        throw InjectedSettingsFailure("Injected failure reading " + std::string(property));
    }
}

// Setters call this before they assign, so a throw here leaves the stored value unchanged and
// skips afterWrite.
void FakeClientSettings::recordSet(std::string_view property) {
    {
        const std::lock_guard lock(callsMutex_);
        ++setterCalls_[std::string(property)];
    }
    // As with reads, the failed write has already been counted; one good and one failing
    // setFontSize give setterCalls("fontSize") 2, with only the first value stored.
    if (failingSetters_.contains(property)) {
        throw InjectedSettingsFailure("Injected failure writing " + std::string(property));
    }
}

// Follows the same order as a property read: hook, count, then the injected failure. It uses the
// atomic counter instead of callsMutex_, and returns a copy of the public vector, so later edits
// to that vector by a test do not change a list the engine already received.
std::vector<FakeClientSettings::SettingKey> FakeClientSettings::getUnsupportedSettingKeys() const {
    if (beforeRead) beforeRead();
    ++unsupportedSettingKeysCalls_;
    // Once set by failUnsupportedSettingKeys this flag is never cleared here, so every later call
    // throws, and each one is still counted.
    if (unsupportedSettingKeysFail_) {
        throw InjectedSettingsFailure("Injected failure reading the unsupported setting keys");
    }
    return unsupportedSettingKeys;
}

// Each getter records the read first, so a failing getter throws before it touches values, and
// beforeRead can change values in time for this same read to return the new value.
bool FakeClientSettings::acceptableAdsEnabled() const {
    recordGet("acceptableAdsEnabled");
    return values.acceptableAdsEnabled;
}

bool FakeClientSettings::adBlockEnabled() const {
    recordGet("adBlockEnabled");
    return values.adBlockEnabled;
}

bool FakeClientSettings::backgroundDownloadsEnabled() const {
    recordGet("backgroundDownloadsEnabled");
    return values.backgroundDownloadsEnabled;
}

bool FakeClientSettings::backgroundMediaPlaybackEnabled() const {
    recordGet("backgroundMediaPlaybackEnabled");
    return values.backgroundMediaPlaybackEnabled;
}

bool FakeClientSettings::blockAppRedirectsEnabled() const {
    recordGet("blockAppRedirectsEnabled");
    return values.blockAppRedirectsEnabled;
}

bool FakeClientSettings::blockPopUpsByAdBlockEnabled() const {
    recordGet("blockPopUpsByAdBlockEnabled");
    return values.blockPopUpsByAdBlockEnabled;
}

bool FakeClientSettings::blockPopUpsByWebEngineEnabled() const {
    recordGet("blockPopUpsByWebEngineEnabled");
    return values.blockPopUpsByWebEngineEnabled;
}

bool FakeClientSettings::clearHistoryOnExitEnabled() const {
    recordGet("clearHistoryOnExitEnabled");
    return values.clearHistoryOnExitEnabled;
}

bool FakeClientSettings::closeNormalTabsOnExitEnabled() const {
    recordGet("closeNormalTabsOnExitEnabled");
    return values.closeNormalTabsOnExitEnabled;
}

bool FakeClientSettings::crashReportingEnabled() const {
    recordGet("crashReportingEnabled");
    return values.crashReportingEnabled;
}

bool FakeClientSettings::doNotTrackEnabled() const {
    recordGet("doNotTrackEnabled");
    return values.doNotTrackEnabled;
}

// The enum-typed getters follow the same record-then-return order; the value is returned by copy
// from the struct.
FakeClientSettings::FontSize FakeClientSettings::fontSize() const {
    recordGet("fontSize");
    return values.fontSize;
}

bool FakeClientSettings::frequentlyVisitedEnabled() const {
    recordGet("frequentlyVisitedEnabled");
    return values.frequentlyVisitedEnabled;
}

bool FakeClientSettings::httpsEverywhereEnabled() const {
    recordGet("httpsEverywhereEnabled");
    return values.httpsEverywhereEnabled;
}

// Returns newsSettings by value, so the caller gets its own copy of the struct; later changes to
// values do not reach it.
FakeClientSettings::NewsSettings FakeClientSettings::newsSettings() const {
    recordGet("newsSettings");
    return values.newsSettings;
}

bool FakeClientSettings::orientationLockEnabled() const {
    recordGet("orientationLockEnabled");
    return values.orientationLockEnabled;
}

bool FakeClientSettings::personalizedAdsEnabled() const {
    recordGet("personalizedAdsEnabled");
    return values.personalizedAdsEnabled;
}

bool FakeClientSettings::saveMediaProgressEnabled() const {
    recordGet("saveMediaProgressEnabled");
    return values.saveMediaProgressEnabled;
}

FakeClientSettings::SearchEngine FakeClientSettings::searchEngine() const {
    recordGet("searchEngine");
    return values.searchEngine;
}

bool FakeClientSettings::searchSuggestionsEnabled() const {
    recordGet("searchSuggestionsEnabled");
    return values.searchSuggestionsEnabled;
}

bool FakeClientSettings::showHeadlinesOnlyEnabled() const {
    recordGet("showHeadlinesOnlyEnabled");
    return values.showHeadlinesOnlyEnabled;
}

bool FakeClientSettings::showMediaProgressEnabled() const {
    recordGet("showMediaProgressEnabled");
    return values.showMediaProgressEnabled;
}

bool FakeClientSettings::showNewsFeedEnabled() const {
    recordGet("showNewsFeedEnabled");
    return values.showNewsFeedEnabled;
}

bool FakeClientSettings::showQrScannedEnabled() const {
    recordGet("showQrScannedEnabled");
    return values.showQrScannedEnabled;
}

bool FakeClientSettings::showSpeedDialOnStartEnabled() const {
    recordGet("showSpeedDialOnStartEnabled");
    return values.showSpeedDialOnStartEnabled;
}

FakeClientSettings::SpeedDialTheme FakeClientSettings::speedDialTheme() const {
    recordGet("speedDialTheme");
    return values.speedDialTheme;
}

bool FakeClientSettings::startVrAutomaticallyEnabled() const {
    recordGet("startVrAutomaticallyEnabled");
    return values.startVrAutomaticallyEnabled;
}

bool FakeClientSettings::suggestMusicDownloadEnabled() const {
    recordGet("suggestMusicDownloadEnabled");
    return values.suggestMusicDownloadEnabled;
}

bool FakeClientSettings::useKurnoWebVideoPlayerEnabled() const {
    recordGet("useKurnoWebVideoPlayerEnabled");
    return values.useKurnoWebVideoPlayerEnabled;
}

bool FakeClientSettings::uxImprovementProgramEnabled() const {
    recordGet("uxImprovementProgramEnabled");
    return values.uxImprovementProgramEnabled;
}

// Each setter follows the same order: record, which may throw, then store, then afterWrite. A hook
// that saves the settings therefore always sees the new value, and a throwing hook still leaves
// that value stored and counted.
void FakeClientSettings::setAcceptableAdsEnabled(bool value) {
    recordSet("acceptableAdsEnabled");
    values.acceptableAdsEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setAdBlockEnabled(bool value) {
    recordSet("adBlockEnabled");
    values.adBlockEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setBackgroundDownloadsEnabled(bool value) {
    recordSet("backgroundDownloadsEnabled");
    values.backgroundDownloadsEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setBackgroundMediaPlaybackEnabled(bool value) {
    recordSet("backgroundMediaPlaybackEnabled");
    values.backgroundMediaPlaybackEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setBlockAppRedirectsEnabled(bool value) {
    recordSet("blockAppRedirectsEnabled");
    values.blockAppRedirectsEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setBlockPopUpsByAdBlockEnabled(bool value) {
    recordSet("blockPopUpsByAdBlockEnabled");
    values.blockPopUpsByAdBlockEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setBlockPopUpsByWebEngineEnabled(bool value) {
    recordSet("blockPopUpsByWebEngineEnabled");
    values.blockPopUpsByWebEngineEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setClearHistoryOnExitEnabled(bool value) {
    recordSet("clearHistoryOnExitEnabled");
    values.clearHistoryOnExitEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setCloseNormalTabsOnExitEnabled(bool value) {
    recordSet("closeNormalTabsOnExitEnabled");
    values.closeNormalTabsOnExitEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setCrashReportingEnabled(bool value) {
    recordSet("crashReportingEnabled");
    values.crashReportingEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setDoNotTrackEnabled(bool value) {
    recordSet("doNotTrackEnabled");
    values.doNotTrackEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setFontSize(FontSize value) {
    recordSet("fontSize");
    values.fontSize = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setFrequentlyVisitedEnabled(bool value) {
    recordSet("frequentlyVisitedEnabled");
    values.frequentlyVisitedEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setHttpsEverywhereEnabled(bool value) {
    recordSet("httpsEverywhereEnabled");
    values.httpsEverywhereEnabled = value;
    if (afterWrite) afterWrite();
}

// Takes the struct by const reference and copies it into values, so later changes to the caller's
// object do not reach the stored settings.
void FakeClientSettings::setNewsSettings(const NewsSettings& value) {
    recordSet("newsSettings");
    values.newsSettings = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setOrientationLockEnabled(bool value) {
    recordSet("orientationLockEnabled");
    values.orientationLockEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setPersonalizedAdsEnabled(bool value) {
    recordSet("personalizedAdsEnabled");
    values.personalizedAdsEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setSaveMediaProgressEnabled(bool value) {
    recordSet("saveMediaProgressEnabled");
    values.saveMediaProgressEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setSearchEngine(SearchEngine value) {
    recordSet("searchEngine");
    values.searchEngine = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setSearchSuggestionsEnabled(bool value) {
    recordSet("searchSuggestionsEnabled");
    values.searchSuggestionsEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setShowHeadlinesOnlyEnabled(bool value) {
    recordSet("showHeadlinesOnlyEnabled");
    values.showHeadlinesOnlyEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setShowMediaProgressEnabled(bool value) {
    recordSet("showMediaProgressEnabled");
    values.showMediaProgressEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setShowNewsFeedEnabled(bool value) {
    recordSet("showNewsFeedEnabled");
    values.showNewsFeedEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setShowQrScannedEnabled(bool value) {
    recordSet("showQrScannedEnabled");
    values.showQrScannedEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setShowSpeedDialOnStartEnabled(bool value) {
    recordSet("showSpeedDialOnStartEnabled");
    values.showSpeedDialOnStartEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setSpeedDialTheme(SpeedDialTheme value) {
    recordSet("speedDialTheme");
    values.speedDialTheme = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setStartVrAutomaticallyEnabled(bool value) {
    recordSet("startVrAutomaticallyEnabled");
    values.startVrAutomaticallyEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setSuggestMusicDownloadEnabled(bool value) {
    recordSet("suggestMusicDownloadEnabled");
    values.suggestMusicDownloadEnabled = value;
    if (afterWrite) afterWrite();
}

void FakeClientSettings::setUseKurnoWebVideoPlayerEnabled(bool value) {
    recordSet("useKurnoWebVideoPlayerEnabled");
    values.useKurnoWebVideoPlayerEnabled = value;
    if (afterWrite) afterWrite();
}

// Like every setter here, it does not compare against the old value: writing the current value
// again still counts and still runs afterWrite.
void FakeClientSettings::setUxImprovementProgramEnabled(bool value) {
    recordSet("uxImprovementProgramEnabled");
    values.uxImprovementProgramEnabled = value;
    if (afterWrite) afterWrite();
}

}  // namespace kurno::testing
