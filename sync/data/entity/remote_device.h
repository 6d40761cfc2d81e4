#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "sync/data/entity/device_info.h"
#include "sync/data/entity/tab.h"
#include "sync/data/model/record.h"

namespace com::kurno::sync::data::entity {

// Another device of the user with its open tabs.
// Not final: the C interface derives a record that keeps the very list a host built it from.
class RemoteDevice : public util::Record<RemoteDevice> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.entity.RemoteDevice";

    RemoteDevice(DeviceInfo deviceInfo, std::vector<Tab> remoteTabs)
        : deviceInfo_(std::move(deviceInfo)), remoteTabs_(std::move(remoteTabs)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("deviceInfo", &RemoteDevice::deviceInfo_),
                          field("remoteTabs", &RemoteDevice::remoteTabs_)};
    }

    const DeviceInfo& deviceInfo() const { return deviceInfo_; }
    const std::vector<Tab>& remoteTabs() const { return remoteTabs_; }

private:
    DeviceInfo deviceInfo_;
    std::vector<Tab> remoteTabs_;
};

}  // namespace com::kurno::sync::data::entity
