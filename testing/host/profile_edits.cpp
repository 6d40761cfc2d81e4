/*
 * Carries out editProfile. One ProfileEditor holds the host's data and settings by reference and
 * draws from a SeedRandom built from the seed. Edit number i starts at kind i mod 13 and moves on
 * to the next kind until one finds something to change. Every successful edit changes the
 * in-memory data directly and adds a description line. Kinds the engine must be told about also
 * add a notice, and take hands all gathered notices back at the end.
 */
#include "testing/host/profile_edits.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "sync/data/folder_ids.h"
#include "testing/host/seed_random.h"

namespace kurno::testing {

using namespace com::kurno::sync::data::entity;
using com::kurno::sync::data::settings::SettingKey;
using com::kurno::sync::data::synchronization::ActionType;
namespace data = com::kurno::sync::data;

namespace {

// One boolean setting the editor may flip: its key for the notice, a pointer to member that
// reaches the field in ClientSettingsValues, and a readable name for the description.
struct SettingFlag {
    SettingKey key;
    bool ClientSettingsValues::*member;
    const char* name;
};

// flipSetting draws only from these five. The other boolean settings are never changed by edits.
constexpr std::array<SettingFlag, 5> kFlippableSettings{{
    {SettingKey::AD_BLOCK_ENABLED, &ClientSettingsValues::adBlockEnabled, "ad blocking"},
    {SettingKey::DO_NOT_TRACK_ENABLED, &ClientSettingsValues::doNotTrackEnabled, "do not track"},
    {SettingKey::HTTPS_EVERYWHERE_ENABLED, &ClientSettingsValues::httpsEverywhereEnabled, "HTTPS everywhere"},
    {SettingKey::SEARCH_SUGGESTIONS_ENABLED, &ClientSettingsValues::searchSuggestionsEnabled,
     "search suggestions"},
    {SettingKey::SHOW_NEWS_FEED_ENABLED, &ClientSettingsValues::showNewsFeedEnabled, "news feed"},
}};

class ProfileEditor {
public:
    // The data, settings and device are kept as references, so they must outlive the editor.
    ProfileEditor(InMemoryDataProvider& data, FakeClientSettings& settings, uint64_t seed,
                  const SeedDevice& device, int64_t nowMs)
        : data_(data), settings_(settings), random_(seed), device_(device), nowMs_(nowMs) {}

    // Tries the kinds from `kind` on until one finds something to edit.
    void edit(size_t kind) {
        // The position of each lambda fixes what a kind number means: 0 adds a bookmark, 3 visits
        // a page, and 12 flips a setting.
        const std::array<std::function<bool()>, 13> edits{
            [this] { return addBookmark(); },    [this] { return renameBookmark(); },
            [this] { return deleteBookmark(); }, [this] { return visitPage(); },
            [this] { return forgetPage(); },     [this] { return savePassword(); },
            [this] { return changePassword(); }, [this] { return deletePassword(); },
            [this] { return openTab(); },        [this] { return closeTab(); },
            [this] { return allowPopups(); },    [this] { return allowHttp(); },
            [this] { return flipSetting(); }};
        // An edit that returns false has changed no data, though it may have used up draws.
        // Example: kind 14 starts at 14 % 13 = 1 (rename). With no bookmarks proper, both rename
        // and delete return false, and visitPage at 3 then always succeeds. Five kinds always
        // return true, so every call makes exactly one edit.
        for (size_t tried = 0; tried < edits.size(); ++tried) {
            if (edits[(kind + tried) % edits.size()]()) return;
        }
    }

    // Moves the gathered notices out, so call it once, after all the edits.
    LocalChangeNotices take() { return std::move(notices_); }

private:
    bool addBookmark() {
        // The new bookmark goes after the bar's last child. Its order is one more than the highest
        // order among the bar's children, or 0 when the bar is empty. Example: orders 0, 1 and 4
        // give 5.
        int32_t order = 0;
        for (const Bookmark& bookmark : data_.bookmarks) {
            if (bookmark.parentFolderUuid() == data::DESKTOP_BOOKMARKS_BAR_UUID)
                order = std::max(order, bookmark.order() + 1);
        }
        const std::string site = random_.site();
        // Not a folder, created and updated at nowMs_, with no icon. No notice is added for it.
        Bookmark added(random_.uuid(), random_.title(site), "https://www." + site + "/" + random_.word(),
                       std::nullopt, nowMs_, nowMs_, false, std::string(data::DESKTOP_BOOKMARKS_BAR_UUID),
                       order);
        describe("added the bookmark \"" + added.title() + "\" to the bookmarks bar");
        data_.bookmarks.push_back(std::move(added));
        return true;
    }

    bool renameBookmark() {
        Bookmark* bookmark = pickBookmark();
        if (bookmark == nullptr) return false;
        // The prefix is added again on each rename, so a bookmark renamed twice reads "Renamed:
        // Renamed: …". The rebuild keeps the uuid, URL, icon, creation time, parent and order, and
        // changes only the title and the update time.
        const std::string title = "Renamed: " + bookmark->title();
        *bookmark =
            Bookmark(bookmark->uuid(), title, bookmark->url(), bookmark->iconUrl(), bookmark->createdAtMs(),
                     nowMs_, false, bookmark->parentFolderUuid(), bookmark->order());
        describe("renamed a bookmark to \"" + title + "\"");
        return true;
    }

    bool deleteBookmark() {
        Bookmark* bookmark = pickBookmark();
        if (bookmark == nullptr) return false;
        // The title and uuid are read before the erase, because the erase leaves the pointer
        // invalid.
        describe("deleted the bookmark \"" + bookmark->title() + "\"");
        notices_.deletedBookmarks.push_back(bookmark->uuid());
        // The pointer difference gives the index, which works because pickBookmark returns a
        // pointer into data_.bookmarks.
        data_.bookmarks.erase(data_.bookmarks.begin() + (bookmark - data_.bookmarks.data()));
        return true;
    }

    bool visitPage() {
        const std::string site = random_.site();
        History entry(random_.uuid(), random_.title(site), "https://" + site + "/" + random_.word(), nowMs_);
        describe("visited " + entry.url());
        // The REPLACE notice holds its own copy of the entry. That copy is made before the entry
        // is moved into the list.
        notices_.history.emplace_back(ActionType::REPLACE, entry.uuid(), entry);
        // Inserting at the front keeps the history newest first, as it was seeded.
        data_.history.insert(data_.history.begin(), std::move(entry));
        return true;
    }

    bool forgetPage() {
        if (data_.history.empty()) return false;
        const size_t index = random_.below(data_.history.size());
        describe("removed " + data_.history[index].url() + " from the history");
        // A DELETE notice carries only the uuid and no entity.
        notices_.history.emplace_back(ActionType::DELETE, data_.history[index].uuid(), std::nullopt);
        data_.history.erase(data_.history.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }

    bool savePassword() {
        // A saved password adds no notice, only a description, which names the host and never the
        // secret.
        Password password(random_.uuid(), "https://accounts." + random_.site(),
                          random_.word() + "@example.org", random_.secret(18), nowMs_);
        describe("saved a password for " + password.host());
        data_.passwords.push_back(std::move(password));
        return true;
    }

    bool changePassword() {
        if (data_.passwords.empty()) return false;
        Password& password = data_.passwords[random_.below(data_.passwords.size())];
        // The uuid, host and login are kept, and only the secret and the time change. No notice is
        // added.
        password = Password(password.uuid(), password.host(), password.login(), random_.secret(18), nowMs_);
        describe("changed the password for " + password.host());
        return true;
    }

    bool deletePassword() {
        if (data_.passwords.empty()) return false;
        const size_t index = random_.below(data_.passwords.size());
        describe("deleted the password for " + data_.passwords[index].host());
        // The deleted password is noted by its uuid before it leaves the list.
        notices_.deletedPasswords.push_back(data_.passwords[index].uuid());
        data_.passwords.erase(data_.passwords.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }

    bool openTab() {
        // The new tab's order is one more than the highest order among all tabs, or 0 when there
        // are none. It carries the seeding device's identity.
        int32_t order = 0;
        for (const Tab& tab : data_.tabs)
            order = std::max(order, tab.order() + 1);
        const std::string site = random_.site();
        Tab tab(random_.uuid(), random_.title(site), "https://www." + site + "/" + random_.word(),
                device_.deviceId, device_.deviceName, order);
        describe("opened the tab " + tab.url());
        // The notice copies the tab before the tab is moved into the list.
        notices_.tabs.emplace_back(ActionType::REPLACE, tab.uuid(), tab);
        data_.tabs.push_back(std::move(tab));
        return true;
    }

    bool closeTab() {
        if (data_.tabs.empty()) return false;
        const size_t index = random_.below(data_.tabs.size());
        describe("closed the tab " + data_.tabs[index].url());
        notices_.tabs.emplace_back(ActionType::DELETE, data_.tabs[index].uuid(), std::nullopt);
        data_.tabs.erase(data_.tabs.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }

    bool allowPopups() {
        // Hosts are the list's keys. A drawn host that is already listed makes this kind return
        // false, and the next kind is tried.
        const std::string host = "popups." + random_.word() + "." + random_.site();
        for (const auto& website : data_.allowedPopupWebsites)
            if (website.host() == host) return false;
        describe("allowed pop-ups on " + host);
        // The notice is keyed by the host itself.
        notices_.allowedPopupWebsites.emplace_back(ActionType::REPLACE, host, AllowedPopupWebsite(host));
        data_.allowedPopupWebsites.emplace_back(host);
        return true;
    }

    bool allowHttp() {
        // The "plain." prefix keeps these hosts apart from the "popups." ones.
        const std::string host = "plain." + random_.word() + "." + random_.site();
        for (const auto& website : data_.allowedHttpWebsites)
            if (website.host() == host) return false;
        describe("allowed plain HTTP on " + host);
        notices_.allowedHttpWebsites.emplace_back(ActionType::REPLACE, host, AllowedHttpWebsite(host));
        data_.allowedHttpWebsites.emplace_back(host);
        return true;
    }

    bool flipSetting() {
        const SettingFlag& flag = kFlippableSettings[random_.below(kFlippableSettings.size())];
        // The pointer to member reaches the field inside settings_.values, so the flip writes
        // straight into the shared fake settings.
        bool& value = settings_.values.*flag.member;
        value = !value;
        describe(std::string("turned ") + flag.name + (value ? " on" : " off"));
        // The key is noted on every flip. A setting flipped twice is noted twice and ends back
        // where it started.
        notices_.changedSettings.push_back(flag.key);
        return true;
    }

    // A bookmark proper (no folder), or none when there is none.
    Bookmark* pickBookmark() {
        // Only the indices of bookmarks proper are gathered, so folders are never renamed or
        // deleted, and the draw is spread over these candidates alone.
        std::vector<size_t> candidates;
        for (size_t i = 0; i < data_.bookmarks.size(); ++i)
            if (!data_.bookmarks[i].isFolder()) candidates.push_back(i);
        if (candidates.empty()) return nullptr;
        // The pointer stays valid only until data_.bookmarks next changes.
        return &data_.bookmarks[candidates[random_.below(candidates.size())]];
    }

    void describe(std::string line) { notices_.descriptions.push_back(std::move(line)); }

    InMemoryDataProvider& data_;
    FakeClientSettings& settings_;
    SeedRandom random_;
    const SeedDevice& device_;
    int64_t nowMs_;
    // Notices build up across all edits until take moves them out.
    LocalChangeNotices notices_;
};

}  // namespace

LocalChangeNotices editProfile(InMemoryDataProvider& data, FakeClientSettings& settings, size_t count,
                               uint64_t seed, const SeedDevice& device, int64_t nowMs) {
    // A single editor serves every edit, so the random draws run on from one edit to the next
    // instead of restarting.
    ProfileEditor editor(data, settings, seed, device, nowMs);
    // Passing i makes each successive edit start at the next kind.
    for (size_t i = 0; i < count; ++i)
        editor.edit(i);
    return editor.take();
}

}  // namespace kurno::testing
