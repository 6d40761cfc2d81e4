#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "sync/data/provider/remote_tabs_updated_listener.h"
#include "sync/impl/holder_liveness.h"
#include "sync/impl/host_handles.h"

namespace com::kurno::sync::impl {

// Keeps the other devices of the profile with their open tabs, and pushes each new value to the host
// while the holder that made it exists: it stays registered on its thread after the holder goes,
// where any engine's tabs run may reach it, and the host's function and user data may be gone.
class RemoteDevicesManager final : public data::provider::RemoteTabsUpdatedListener {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.impl.RemoteDevicesManager", data::provider::RemoteTabsUpdatedListener)

    using DevicesUpdated = void (*)(void* userData, void* devices);

    RemoteDevicesManager(std::shared_ptr<HostHandles> handles, void* onRemoteDevicesUpdatedCImpl,
                         void* onRemoteDevicesUpdatedCImplUd, HolderLiveness liveness);

    const std::optional<std::vector<data::entity::RemoteDevice>>& remoteDevices() const {
        return remoteDevices_;
    }
    // Stores the value, then pushes it; an absent value reaches the host as an empty list.
    void setRemoteDevices(std::optional<std::vector<data::entity::RemoteDevice>> devices);

    void onRemoteTabsUpdated(std::vector<data::entity::RemoteDevice> devices) override;

private:
    std::shared_ptr<HostHandles> handles_;
    HostFunction<DevicesUpdated> onRemoteDevicesUpdatedCImpl_;
    HolderLiveness liveness_;
    std::optional<std::vector<data::entity::RemoteDevice>> remoteDevices_;
};

}  // namespace com::kurno::sync::impl
