/*
 * Holds one row of RemoteTab as an immutable value. Its fields() tuple names each column with the
 * member that stores it, for the StoredRow base to use. The constructor takes the values in the
 * same order that RemoteTabQueries::rowQuery reads the columns.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::tabs {

// Row of table RemoteTab: one open tab of another device as pulled from the server, with the time it was
// stored.
class RemoteTab final : public StoredRow<RemoteTab> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.tabs.RemoteTab";

    // The argument order (uuid, payload, isDeleted, updatedAt, deviceUuid) is the cursor's column
    // order in rowQuery, not the column order of the insert statement.
    RemoteTab(std::string uuid, std::string payload, bool isDeleted, int64_t updatedAt,
              std::string deviceUuid)
        : uuid_(std::move(uuid)),
          payload_(std::move(payload)),
          isDeleted_(isDeleted),
          updatedAt_(updatedAt),
          deviceUuid_(std::move(deviceUuid)) {}

    static constexpr auto fields() {
        using util::field;
        // Each column is paired with its member pointer; payload alone carries the masked option,
        // and the rest use the defaults.
        return std::tuple{
            field("uuid", &RemoteTab::uuid_), field("payload", &RemoteTab::payload_, {.masked = true}),
            field("isDeleted", &RemoteTab::isDeleted_), field("updatedAt", &RemoteTab::updatedAt_),
            field("deviceUuid", &RemoteTab::deviceUuid_)};
    }

    const std::string& uuid() const { return uuid_; }
    const std::string& payload() const { return payload_; }
    bool isDeleted() const { return isDeleted_; }
    int64_t updatedAt() const { return updatedAt_; }
    const std::string& deviceUuid() const { return deviceUuid_; }

private:
    std::string uuid_;
    std::string payload_;
    bool isDeleted_;
    // getTabsByDeviceUuid sorts by this value, newest first, and
    // removeDeviceTabsOlderThanInclusive compares against it with <=.
    int64_t updatedAt_;
    std::string deviceUuid_;
};

}  // namespace com::kurno::sync::store::tabs
