/*
 * Builds a seeded profile by drawing from one SeedRandom in a fixed order: the bookmark tree
 * (fixed folders, then drawn folders, then bookmarks), then history, passwords, tabs, the two host
 * lists and the settings. Because each draw follows all earlier ones, changing any size shifts
 * everything drawn after it. BookmarkTreeBuilder keeps a list of folder slots beside the tree, so
 * each new item can pick a parent, take that parent's next sibling order and learn its own depth.
 * installProfile then moves the result into the host fakes.
 */
#include "testing/host/profile_seed.h"

#include <array>
#include <random>
#include <set>
#include <string_view>

#include "testing/host/seed_random.h"

namespace kurno::testing {

using namespace com::kurno::sync::data::entity;
namespace data = com::kurno::sync::data;

namespace {

// Milliseconds in a day: 86,400,000.
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

// These titles are reused. From the fifteenth folder on, a number is appended.
constexpr std::array<std::string_view, 14> kFolderNames{
    "Work",     "Recipes",  "Travel",      "Reading list", "News", "Music",  "Tools",
    "Shopping", "Research", "Photography", "Finance",      "Kids", "Garden", "Archive"};

// For each folder: its depth below the root (root 0, bar 1) and how many children it has so far,
// which is also the next child's order.
struct FolderSlot {
    std::string uuid;
    int depth;
    int32_t children = 0;
};

class BookmarkTreeBuilder {
public:
    BookmarkTreeBuilder(SeedRandom& random, int64_t nowMs) : random_(random), nowMs_(nowMs) {}

    void addFixedFolders() {
        // Every device of a profile holds the same two fixed folders, so they are not drawn.
        const int64_t fixedTime = 1600000000000;
        tree_.emplace_back(data::ROOT_FOLDER_UUID, "Bookmarks", "", std::nullopt, fixedTime, fixedTime, true,
                           std::nullopt, 0);
        // The root's count starts at 1 because the bar is its child 0.
        folders_.push_back({data::ROOT_FOLDER_UUID, 0, 1});
        tree_.emplace_back(data::DESKTOP_BOOKMARKS_BAR_UUID, "Bookmarks bar", "", std::nullopt, fixedTime,
                           fixedTime, true, data::ROOT_FOLDER_UUID, 0);
        folders_.push_back({data::DESKTOP_BOOKMARKS_BAR_UUID, 1});
    }

    void addFolders(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // A parent no deeper than 4 keeps the new folder at or above kMaxSeedFolderDepth.
            FolderSlot& parent = pickFolder(kMaxSeedFolderDepth - 1);
            const std::string title =
                std::string(kFolderNames[random_.below(kFolderNames.size())]) +
                (i < kFolderNames.size() ? "" : " " + std::to_string(i / kFolderNames.size() + 1));
            const int64_t created = random_.timeBefore(nowMs_, 700 * kDayMs);
            std::string uuid = random_.uuid();
            // parent.children++ gives this folder the parent's next order and raises the count. A
            // folder's creation and update times are equal.
            tree_.emplace_back(uuid, title, "", std::nullopt, created, created, true, parent.uuid,
                               parent.children++);
            // The depth is read before the push_back below, because growing folders_ can leave
            // `parent` dangling.
            const int depth = parent.depth + 1;
            folders_.push_back({std::move(uuid), depth});
        }
    }

    void addBookmarks(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // Bookmarks may sit at any depth, including the deepest folders, which cannot take
            // further folders.
            FolderSlot& parent = pickFolder(kMaxSeedFolderDepth);
            const std::string site = random_.site();
            const std::string url =
                "https://www." + site + "/" + random_.word() + "/" + random_.word() + "-" + std::to_string(i);
            const int64_t created = random_.timeBefore(nowMs_, 700 * kDayMs);
            // The update time lies between the creation time and nowMs_.
            const int64_t updated = created + random_.below(static_cast<size_t>(nowMs_ - created));
            std::optional<std::string> icon;
            // A bookmark gets an icon unless this draw is 0.
            if (random_.below(3) != 0) icon = "https://www." + site + "/favicon.ico";
            tree_.emplace_back(random_.uuid(), random_.title(site), url, std::move(icon), created, updated,
                               false, parent.uuid, parent.children++);
        }
    }

    std::vector<Bookmark> take() { return std::move(tree_); }

private:
    // A third of the bookmarks go to the bar, as on a browser in daily use; the others spread
    // over every folder no deeper than maxDepth.
    FolderSlot& pickFolder(int maxDepth) {
        // folders_[1] is the bar, so addFixedFolders must run before any pick. Otherwise slots are
        // drawn again and again until one is shallow enough. The root, at depth 0, always
        // qualifies, so bookmarks can land in it directly.
        if (random_.below(3) == 0) return folders_[1];
        for (;;) {
            FolderSlot& slot = folders_[random_.below(folders_.size())];
            if (slot.depth <= maxDepth) return slot;
        }
    }

    SeedRandom& random_;
    int64_t nowMs_;
    std::vector<Bookmark> tree_;
    std::vector<FolderSlot> folders_;
};

std::vector<History> seedHistory(SeedRandom& random, size_t count, int64_t nowMs) {
    std::vector<History> history;
    history.reserve(count);
    // The newest visit is one second before now.
    int64_t visited = nowMs - 1000;
    // With no entries the step is 0, which avoids a division by zero. Example: 3000 entries give
    // 7,776,000,000 / 3000 = 2,592,000 ms.
    const int64_t step = count == 0 ? 0 : 90 * kDayMs / static_cast<int64_t>(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string site = random.site();
        history.emplace_back(random.uuid(), random.title(site),
                             "https://" + site + "/" + random.word() + "?id=" + std::to_string(i), visited);
        // Each gap is 1 plus a draw below 2 * step + 1, so times fall with every entry and the
        // list stays newest first.
        visited -= 1 + static_cast<int64_t>(random.below(static_cast<size_t>(2 * step + 1)));
    }
    return history;
}

std::vector<Password> seedPasswords(SeedRandom& random, size_t count, int64_t nowMs) {
    std::vector<Password> passwords;
    passwords.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // The index in the login keeps logins from repeating the same word alone.
        passwords.emplace_back(random.uuid(), "https://accounts." + random.site(),
                               random.word() + std::to_string(i) + "@example.org", random.secret(16),
                               random.timeBefore(nowMs, 400 * kDayMs));
    }
    return passwords;
}

std::vector<Tab> seedTabs(SeedRandom& random, size_t count, const SeedDevice& device) {
    std::vector<Tab> tabs;
    tabs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string site = random.site();
        tabs.emplace_back(random.uuid(), random.title(site), "https://www." + site + "/" + random.word(),
                          device.deviceId, device.deviceName, static_cast<int32_t>(i));
    }
    return tabs;
}

// Hosts are the lists' keys: each list holds a host once.
std::vector<std::string> distinctHosts(SeedRandom& random, size_t count, std::string_view prefix) {
    std::set<std::string> seen;
    std::vector<std::string> hosts;
    // Duplicates are drawn again until count distinct hosts exist, so the loop needs enough
    // distinct word and site pairs.
    while (hosts.size() < count) {
        std::string host = std::string(prefix) + random.word() + "." + random.site();
        if (seen.insert(host).second) hosts.push_back(std::move(host));
    }
    return hosts;
}

ClientSettingsValues seedSettings(SeedRandom& random) {
    ClientSettingsValues values;
    // Each listed flag is set on or off by its own draw. Booleans left out of this list keep their
    // default values.
    for (bool* flag : {&values.acceptableAdsEnabled,
                       &values.adBlockEnabled,
                       &values.backgroundDownloadsEnabled,
                       &values.backgroundMediaPlaybackEnabled,
                       &values.blockAppRedirectsEnabled,
                       &values.blockPopUpsByAdBlockEnabled,
                       &values.blockPopUpsByWebEngineEnabled,
                       &values.crashReportingEnabled,
                       &values.doNotTrackEnabled,
                       &values.frequentlyVisitedEnabled,
                       &values.httpsEverywhereEnabled,
                       &values.orientationLockEnabled,
                       &values.personalizedAdsEnabled,
                       &values.saveMediaProgressEnabled,
                       &values.searchSuggestionsEnabled,
                       &values.showHeadlinesOnlyEnabled,
                       &values.showMediaProgressEnabled,
                       &values.showNewsFeedEnabled,
                       &values.showQrScannedEnabled,
                       &values.showSpeedDialOnStartEnabled,
                       &values.startVrAutomaticallyEnabled,
                       &values.suggestMusicDownloadEnabled,
                       &values.useKurnoWebVideoPlayerEnabled,
                       &values.uxImprovementProgramEnabled}) {
        *flag = random.below(2) == 1;
    }
    values.fontSize = static_cast<ClientSettingsValues::FontSize>(random.below(3));
    values.searchEngine = static_cast<ClientSettingsValues::SearchEngine>(random.below(4));
    // The speed dial theme is drawn from 1 upward, never 0.
    values.speedDialTheme = static_cast<ClientSettingsValues::SpeedDialTheme>(1 + random.below(8));
    return values;
}

}  // namespace

// The order of the calls below fixes which draw feeds which item, so reordering them changes every
// profile.
SeededProfile seedProfile(const ProfileSizes& sizes, uint64_t seed, const SeedDevice& device, int64_t nowMs) {
    SeedRandom random(seed);
    SeededProfile profile;
    BookmarkTreeBuilder tree(random, nowMs);
    tree.addFixedFolders();
    tree.addFolders(sizes.folders);
    tree.addBookmarks(sizes.bookmarks);
    profile.bookmarks = tree.take();
    profile.history = seedHistory(random, sizes.history, nowMs);
    profile.passwords = seedPasswords(random, sizes.passwords, nowMs);
    profile.tabs = seedTabs(random, sizes.tabs, device);
    // Popup hosts have no prefix, while plain-HTTP hosts get "intranet.". Each list is made
    // distinct within itself.
    for (std::string& host : distinctHosts(random, sizes.allowedPopupWebsites, ""))
        profile.allowedPopupWebsites.emplace_back(std::move(host));
    for (std::string& host : distinctHosts(random, sizes.allowedHttpWebsites, "intranet."))
        profile.allowedHttpWebsites.emplace_back(std::move(host));
    profile.settings = seedSettings(random);
    return profile;
}

// The profile is taken by value, so its lists can be moved in without copying.
void installProfile(SeededProfile profile, InMemoryDataProvider& data, FakeClientSettings& settings) {
    data.bookmarks = std::move(profile.bookmarks);
    data.history = std::move(profile.history);
    data.passwords = std::move(profile.passwords);
    data.tabs = std::move(profile.tabs);
    data.allowedPopupWebsites = std::move(profile.allowedPopupWebsites);
    data.allowedHttpWebsites = std::move(profile.allowedHttpWebsites);
    // The settings are replaced whole, not merged with what the fake held.
    settings.values = profile.settings;
}

}  // namespace kurno::testing
