#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sync/data/synchronization/sync_item.h"
#include "sync/store/internal/sync_manager_settings_queries.h"

namespace com::kurno::sync::data::repository::internal {

// The library's own settings, one row each under the property's name, with defaults for rows
// that are missing or unreadable.
class SdkSettingsRepository {
public:
    using OptionalText = std::optional<std::string>;

    explicit SdkSettingsRepository(store::internal::SyncManagerSettingsQueries queries)
        : queries_(std::move(queries)) {}

    bool isInitialSetupCompleted() const;  // default false
    void setIsInitialSetupCompleted(bool value) const;
    bool shouldUploadClientTabs() const;  // default true
    void setShouldUploadClientTabs(bool value) const;
    bool shouldUploadClientHistory() const;  // default true
    void setShouldUploadClientHistory(bool value) const;
    int64_t latestBookmarksSyncTimeMs() const;  // default 0
    void setLatestBookmarksSyncTimeMs(int64_t value) const;
    // The start of the latest bookmarks run whose changes the host applied, whether or not the
    // run then completed.
    int64_t latestBookmarksAppliedTimeMs() const;  // default 0
    void setLatestBookmarksAppliedTimeMs(int64_t value) const;
    // The versions of host bookmarks changed during a bookmarks run that such runs sent to the
    // server, as sent, kept until a run completes: all parts below, in order.
    std::vector<data::synchronization::SyncItem> bookmarkVersionsPushed() const;
    // The same in parts, one per push window that added versions, each a row of its own, so that
    // a window writes only its own versions: every part stored, whatever places are missing
    // between them (runs of two openings at once may leave some), in the order of their places;
    // a part whose stored text does not read holds none.
    std::vector<std::vector<data::synchronization::SyncItem>> bookmarkVersionsPushedParts() const;
    // Stores the items as a part of their own at a place past every part stored, also those
    // another opening stored since this one read them; answers the place.
    size_t addBookmarkVersionsPushedPart(const std::vector<data::synchronization::SyncItem>& items) const;
    // Removes the part at that place.
    void removeBookmarkVersionsPushedPart(size_t index) const;
    // Removes every part stored, together, and any other row under the record's key.
    void removeBookmarkVersionsPushed() const;
    int64_t latestPasswordsSyncTimeMs() const;  // default 0
    void setLatestPasswordsSyncTimeMs(int64_t value) const;
    // The start of the latest passwords run whose changes the host applied, whether or not the
    // run then completed.
    int64_t latestPasswordsAppliedTimeMs() const;  // default 0
    void setLatestPasswordsAppliedTimeMs(int64_t value) const;
    // What this device pushed of the kind named entity that no reply has confirmed yet, in push
    // order; none by default and when the stored text does not read.
    std::vector<data::synchronization::SyncItem> unconfirmedPush(const std::string& entity) const;
    // An empty list removes the value.
    void setUnconfirmedPush(const std::string& entity,
                            const std::vector<data::synchronization::SyncItem>& items) const;
    // What the latest reset of the kind named entity queued for the host's data as it then stood,
    // kept until the run after the reset completes; none while no such run is due, and when the
    // stored text does not read.
    std::optional<std::vector<data::synchronization::SyncItem>> hostStateQueuedByReset(
        const std::string& entity) const;
    // None removes the value; an empty list is kept as such.
    void setHostStateQueuedByReset(
        const std::string& entity,
        const std::optional<std::vector<data::synchronization::SyncItem>>& items) const;
    // The pulled versions of the items whose pulled versions a run applied to the host while no
    // completed run has stored an offset past them, in pull order; none by default and when the
    // stored text does not read.
    std::vector<data::synchronization::SyncItem> pulledVersionsApplied(const std::string& entity) const;
    // An empty list removes the value.
    void setPulledVersionsApplied(const std::string& entity,
                                  const std::vector<data::synchronization::SyncItem>& items) const;
    OptionalText privateKey() const;  // default none
    void setPrivateKey(const OptionalText& value) const;
    OptionalText publicKey() const;  // default none
    void setPublicKey(const OptionalText& value) const;

    // Both keys or neither, written together in one transaction. One key without the other
    // fails with an argument error and writes nothing.
    void setKeys(const OptionalText& publicKey, const OptionalText& privateKey) const;

private:
    OptionalText getSettingValue(const std::string& key) const;
    bool readBoolean(const std::string& key, bool fallback) const;
    int64_t readLong(const std::string& key, int64_t fallback) const;
    void write(const std::string& key, const OptionalText& value) const;
    // The items stored under key; none when there is no value or it does not read.
    std::optional<std::vector<data::synchronization::SyncItem>> readItems(const std::string& key) const;
    // None when the text does not read.
    static std::optional<std::vector<data::synchronization::SyncItem>> decodeItems(const std::string& text);

    store::internal::SyncManagerSettingsQueries queries_;
};

}  // namespace com::kurno::sync::data::repository::internal
