#include "sync/store/repository/tabs/remote_tabs_repository.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "sync/client/log.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/model/text.h"

namespace com::kurno::sync::data::repository::tabs {

namespace {

std::u16string toUtf16(std::string_view text) {
    std::u16string units;
    util::Utf8Decoder decoder{text};
    while (!decoder.done()) {
        const char32_t codePoint = decoder.next();
        if (codePoint >= 0x10000) {
            const char32_t value = codePoint - 0x10000;
            units += static_cast<char16_t>(0xD800 + (value >> 10));
            units += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            units += static_cast<char16_t>(codePoint);
        }
    }
    return units;
}

// The stored active tabs that read, newest stored row last as the table gives them.
std::vector<entity::Tab> readableActiveTabs(const store::tabs::RemoteTabQueries& queries) {
    std::vector<entity::Tab> tabs;
    for (const auto& row : queries.getActiveTabs().executeAsList()) {
        try {
            tabs.push_back(adapter::toTab(row.payload()));
        } catch (const std::exception&) {
            // One bad row from the server must not hide every other device's tabs.
            client::logWarning("Skipping a stored remote tab that cannot be read");
        }
    }
    return tabs;
}

}  // namespace

// Writing a row replaces any row of its uuid by a new one, and a new row's rowid is above every
// other, so rowid orders the rows of one millisecond by when they were written.
void RemoteTabsRepository::keepNewestTabsOfDevice(const std::string& deviceUuid, size_t count) const {
    queries_.driver()->execute(std::nullopt,
                               "DELETE FROM RemoteTab\nWHERE deviceUuid = ? AND rowid NOT IN (\n"
                               "    SELECT rowid FROM RemoteTab\n    WHERE deviceUuid = ?\n"
                               "    ORDER BY updatedAt DESC, rowid DESC\n    LIMIT ?\n)",
                               3, [&](store::sql::SqlStatement& statement) {
                                   statement.bindText(1, std::string_view(deviceUuid));
                                   statement.bindText(2, std::string_view(deviceUuid));
                                   statement.bindLong(3, static_cast<int64_t>(count));
                               });
}

RemoteTabsRepository::RemoteTabsTracker& RemoteTabsRepository::RemoteTabsTracker::instance() {
    thread_local RemoteTabsTracker tracker;
    return tracker;
}

std::vector<entity::RemoteDevice> RemoteTabsRepository::getRemoteDevices() const {
    auto tabs = readableActiveTabs(queries_);
    std::reverse(tabs.begin(), tabs.end());

    // Groups in the order of their first tab; a handful of devices, so a linear search.
    std::vector<std::pair<entity::DeviceInfo, std::vector<entity::Tab>>> groups;
    for (auto& tab : tabs) {
        entity::DeviceInfo device(tab.deviceUuid(), tab.deviceVisibleName());
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& each) { return each.first == device; });
        if (group == groups.end()) {
            groups.emplace_back(std::move(device), std::vector<entity::Tab>{});
            group = std::prev(groups.end());
        }
        group->second.push_back(std::move(tab));
    }

    std::vector<std::pair<std::u16string, entity::RemoteDevice>> devices;
    devices.reserve(groups.size());
    for (auto& [device, deviceTabs] : groups) {
        auto name = toUtf16(device.deviceVisibleName());
        devices.emplace_back(std::move(name), entity::RemoteDevice(std::move(device), std::move(deviceTabs)));
    }
    std::stable_sort(devices.begin(), devices.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });

    std::vector<entity::RemoteDevice> result;
    result.reserve(devices.size());
    for (auto& each : devices)
        result.push_back(std::move(each.second));
    return result;
}

}  // namespace com::kurno::sync::data::repository::tabs
