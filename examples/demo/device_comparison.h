#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sync/data/entity/remote_device.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/in_memory_data_provider.h"

namespace kurno::demo {

// What one device's browser shows after the syncs: its own data and the other devices' tabs
// as the engine reports them.
struct DeviceView {
    std::string name;
    std::string deviceId;
    const testing::InMemoryDataProvider* data = nullptr;
    const testing::ClientSettingsValues* settings = nullptr;
    std::vector<com::kurno::sync::data::entity::RemoteDevice> remoteDevices;
};

// One kind of data on two devices: how many items each holds and which differ. A difference
// names the item by id or host only, never by a secret.
struct KindComparison {
    std::string kind;
    size_t firstCount = 0;
    size_t secondCount = 0;
    std::vector<std::string> differences;

    bool equal() const { return differences.empty(); }
};

// Compares bookmarks, history, passwords, settings and both website lists item by item (by id,
// every field), and each device's open tabs with what the other device shows as its tabs.
std::vector<KindComparison> compareDevices(const DeviceView& first, const DeviceView& second);

bool allEqual(const std::vector<KindComparison>& comparisons);

}  // namespace kurno::demo
