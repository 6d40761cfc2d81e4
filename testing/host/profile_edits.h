#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sync/data/settings/setting_key.h"
#include "sync/data/synchronization/sync_action.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/in_memory_data_provider.h"
#include "testing/host/profile_seed.h"

namespace kurno::testing {

// What a host tells the sync engine after it changed its own data between syncs. Bookmarks
// and passwords that were added or changed are not told: the engine reads them whole at the
// next sync and finds them by their change times.
struct LocalChangeNotices {
    std::vector<com::kurno::sync::data::synchronization::HistorySyncAction> history;
    std::vector<com::kurno::sync::data::synchronization::TabSyncAction> tabs;
    std::vector<com::kurno::sync::data::synchronization::AllowedPopupWebsiteSyncAction> allowedPopupWebsites;
    std::vector<com::kurno::sync::data::synchronization::AllowedHttpWebsiteSyncAction> allowedHttpWebsites;
    std::vector<std::string> deletedBookmarks;
    std::vector<std::string> deletedPasswords;
    std::vector<com::kurno::sync::data::settings::SettingKey> changedSettings;
    // One line per change, for people: what was done, never a secret.
    std::vector<std::string> descriptions;

    // Hands every notice to a receiver of the engine's local-change interface (any type with
    // its seven operations).
    template <class Receiver>
    void reportTo(Receiver& receiver) const {
        for (const auto& action : history)
            receiver.onHistoryAction(action);
        for (const auto& action : tabs)
            receiver.onTabAction(action);
        for (const auto& action : allowedPopupWebsites)
            receiver.onAllowedPopupWebsiteAction(action);
        for (const auto& action : allowedHttpWebsites)
            receiver.onAllowedHttpWebsiteAction(action);
        if (!deletedBookmarks.empty()) receiver.onBookmarksDeleted(deletedBookmarks);
        for (const auto& uuid : deletedPasswords)
            receiver.onPasswordDeleted(uuid);
        for (const auto key : changedSettings)
            receiver.onSettingChanged(key);
    }
};

// Makes `count` edits to a host's data as its user would between two syncs, cycling through
// every kind: add, rename and delete bookmarks; visit and forget pages; save, change and delete
// passwords; open and close tabs; allow sites; flip settings. Changed items get times at nowMs.
// The same seed and data give the same edits.
LocalChangeNotices editProfile(InMemoryDataProvider& data, FakeClientSettings& settings, size_t count,
                               uint64_t seed, const SeedDevice& device, int64_t nowMs);

}  // namespace kurno::testing
