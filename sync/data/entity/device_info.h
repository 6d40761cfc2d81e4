/*
 * Record pairing a device uuid with its visible name, both required JSON keys in the order
 * fields() gives. The tests show its toString form nested inside RemoteDevice, as
 * DeviceInfo(deviceUuid=d1, deviceVisibleName=L).
 */
#pragma once

#include <string>
#include <tuple>

#include "sync/data/model/record.h"

namespace com::kurno::sync::data::entity {

// Another device of the user.
class DeviceInfo final : public util::Record<DeviceInfo> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.entity.DeviceInfo";

    DeviceInfo(std::string deviceUuid, std::string deviceVisibleName)
        : deviceUuid_(std::move(deviceUuid)), deviceVisibleName_(std::move(deviceVisibleName)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("deviceUuid", &DeviceInfo::deviceUuid_),
                          field("deviceVisibleName", &DeviceInfo::deviceVisibleName_)};
    }

    const std::string& deviceUuid() const { return deviceUuid_; }
    const std::string& deviceVisibleName() const { return deviceVisibleName_; }

private:
    std::string deviceUuid_;
    std::string deviceVisibleName_;
};

}  // namespace com::kurno::sync::data::entity
