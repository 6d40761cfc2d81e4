#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sync/data/entity/allowed_http_website.h"
#include "sync/data/entity/allowed_popup_website.h"
#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/history.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/tab.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/in_memory_data_provider.h"

namespace kurno::testing {

// How much of each kind a seeded profile holds.
struct ProfileSizes {
    size_t bookmarks = 300;  // bookmarks proper, not counting folders
    size_t folders = 30;     // folders besides the root folder and the bookmarks bar
    size_t history = 3000;
    size_t passwords = 40;
    size_t tabs = 12;
    size_t allowedPopupWebsites = 8;
    size_t allowedHttpWebsites = 5;
};

// The device whose browser the profile is seeded on: its open tabs carry this identity.
struct SeedDevice {
    std::string deviceId;
    std::string deviceName;
};

// A browser profile as a host would hold it. The bookmark tree starts with the root folder
// (no parent) and the bookmarks bar directly under it, then the other folders, each after its
// parent, nested a few levels deep, then the bookmarks; the siblings of each folder are ordered
// 0, 1, 2... History runs back over the last 90 days, newest first.
struct SeededProfile {
    std::vector<com::kurno::sync::data::entity::Bookmark> bookmarks;
    std::vector<com::kurno::sync::data::entity::History> history;
    std::vector<com::kurno::sync::data::entity::Password> passwords;
    std::vector<com::kurno::sync::data::entity::Tab> tabs;
    std::vector<com::kurno::sync::data::entity::AllowedPopupWebsite> allowedPopupWebsites;
    std::vector<com::kurno::sync::data::entity::AllowedHttpWebsite> allowedHttpWebsites;
    ClientSettingsValues settings;
};

// The deepest a seeded folder sits below the root folder.
inline constexpr int kMaxSeedFolderDepth = 5;

// A realistic profile drawn from `seed`: the same seed, sizes, device and time give the same
// profile; different seeds give disjoint ids, so two devices seeded differently share only the
// root folder and the bookmarks bar. Every time lies before nowMs. The two on-exit settings
// stay off, so that the host's tabs and history are uploaded.
SeededProfile seedProfile(const ProfileSizes& sizes, uint64_t seed, const SeedDevice& device, int64_t nowMs);

// Puts the profile into the host fakes, replacing what they held.
void installProfile(SeededProfile profile, InMemoryDataProvider& data, FakeClientSettings& settings);

}  // namespace kurno::testing
