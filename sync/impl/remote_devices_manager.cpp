/*
 * Stores the engine's latest device list and forwards it to the host as a list handle made through
 * the handles; the handle lasts only as long as the host call.
 */
#include "sync/impl/remote_devices_manager.h"

#include <utility>

namespace com::kurno::sync::impl {

RemoteDevicesManager::RemoteDevicesManager(std::shared_ptr<HostHandles> handles,
                                           void* onRemoteDevicesUpdatedCImpl,
                                           void* onRemoteDevicesUpdatedCImplUd, HolderLiveness liveness)
    : handles_(std::move(handles)),
      onRemoteDevicesUpdatedCImpl_("onRemoteDevicesUpdatedCImpl", onRemoteDevicesUpdatedCImpl,
                                   onRemoteDevicesUpdatedCImplUd),
      liveness_(std::move(liveness)) {}

void RemoteDevicesManager::setRemoteDevices(std::optional<std::vector<data::entity::RemoteDevice>> devices) {
    // The value is stored before the liveness check, so remoteDevices() stays current even after
    // the holder is gone and nothing more is pushed.
    remoteDevices_ = std::move(devices);
    if (!liveness_.alive()) return;
    // CallHandle releases the list when this scope ends, also when the host call throws.
    const CallHandle list(*handles_, handles_->handleOfList(remoteDevices_ ? objectsOf(*remoteDevices_)
                                                                           : std::vector<ObjectRef>{}));
    onRemoteDevicesUpdatedCImpl_.call(*handles_, list.get());
}

void RemoteDevicesManager::onRemoteTabsUpdated(std::vector<data::entity::RemoteDevice> devices) {
    setRemoteDevices(std::move(devices));
}

}  // namespace com::kurno::sync::impl
