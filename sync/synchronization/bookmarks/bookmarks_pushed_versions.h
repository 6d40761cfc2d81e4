#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sync/data/entity/bookmark.h"
#include "sync/data/synchronization/sync_item.h"
#include "sync/store/repository/internal/sdk_settings_repository.h"

namespace com::kurno::sync::synchronization::impl {

// The versions of bookmarks the host changed while a run was under way that bookmark runs sent
// to the server since the last completed run. The applied time covers every version made before
// the start of the run that sent it, but not these. A run whose push lost its reply, or that was
// killed once its push went out, has still left them on the server, and the next run pulls them
// back: a bookmark the user deleted since must not come back for a version of this device's own.
// What counts is the versions sent, never a time alone: a version of a bookmark this device never
// sent is a change of the server's however old it is, and so is everything once the server refused
// the push that carried this device's. A version of a bookmark it sent that is no newer than what
// it sent holds nothing this device had not seen: a later one was merged with what it sent, an
// earlier one was merged into it by the run that sent it.
// A run may change every bookmark of a large tree while it is under way: each look-up goes
// through the versions of one uuid only, and each window stores only the versions it adds.
class BookmarksPushedVersions {
public:
    using SyncItem = sync::data::synchronization::SyncItem;
    using Bookmark = sync::data::entity::Bookmark;

    explicit BookmarksPushedVersions(
        std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettings)
        : sdkSettings_(std::move(sdkSettings)) {}

    // What earlier runs stored; read before the run asks anything else.
    void read();
    // Whether the bookmark, as it stands, is a version this device sent.
    bool isOwnPush(const Bookmark& bookmark) const;
    // Whether the bookmark, as it stands, holds no change past a version this device sent of it:
    // that very version, or one another device's merge made from it, which keeps the time of the
    // newer side it merged (a user's change gives a newer time).
    bool isNoNewerThanOwnPush(const Bookmark& bookmark) const;
    // Before a window goes out: its versions of the bookmarks named join the stored ones, so that
    // a lost reply or a kill still leaves them known.
    void rememberBeforePush(std::span<const SyncItem> window, const std::unordered_set<std::string>& uuids);
    // The server refused the window last remembered: what was stored before it is stored again.
    void withdrawLastWindow();
    // A completed run: its offset lies past every version sent.
    void forget();

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    bool holds(const SyncItem& version) const;
    // Calls f with each stored version of the uuid until it answers true; answers whether one did.
    template <class F>
    bool anyVersionOf(const std::string& uuid, F f) const;
    void append(SyncItem version);
    // Keeps the first `count` versions stored, in memory only.
    void keepFirst(size_t count);

    std::shared_ptr<sync::data::repository::internal::SdkSettingsRepository> sdkSettings_;
    // In the order sent, as the stored parts list them.
    std::vector<SyncItem> stored_;
    // Each uuid's versions as a chain through stored_: the place of its last version, and for
    // each place the place of the version of the same uuid before it (kNone for the first).
    std::unordered_map<std::string, size_t> lastPlaceByUuid_;
    std::vector<size_t> earlierPlace_;
    // Versions only join at the end: the window last remembered is what lies past this count.
    std::optional<size_t> countBeforeLastWindow_;
    // The place of the part that window stored, when it added versions.
    size_t lastWindowPart_ = 0;
};

}  // namespace com::kurno::sync::synchronization::impl
