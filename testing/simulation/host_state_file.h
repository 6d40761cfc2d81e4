#pragma once

// The simulated host's data and settings kept in a file, as a browser keeps its own profile on
// disk: what a device process had applied when it was killed survives it.

#include <filesystem>

#include "testing/host/fake_client_settings.h"
#include "testing/host/in_memory_data_provider.h"

namespace kurno::testing::simulation {

// Replaces the file in one step, so that a process killed while saving leaves the previous
// state whole.
void saveHostState(const InMemoryDataProvider& data, const FakeClientSettings& settings,
                   const std::filesystem::path& file);

// Replaces the data's lists and applies the saved settings. Throws std::runtime_error when the
// file is missing or unreadable.
void loadHostState(InMemoryDataProvider& data, FakeClientSettings& settings,
                   const std::filesystem::path& file);

}  // namespace kurno::testing::simulation
