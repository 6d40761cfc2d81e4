/*
 * Entry bodies that build list-keeping records, each giving keepingList the index of its list
 * field, plus SyncResult's hash.
 */
#include "sync/capi/records/kept_list_records.h"

#include "sync/capi/records/codec_bindings.h"

namespace com::kurno::sync::capi {

ObjectRef newsSettingsOf(std::optional<std::string> regionId, std::optional<std::string> areaId,
                         std::optional<std::string> areaName, const ObjectRef& categories) {
    // NewsSettings' one-time class setup runs before its first record is built, as it does before
    // its codec entries.
    ClassSetUp<data::settings::NewsSettings>::run();
    return keepingList<data::settings::NewsSettings, 3>(categories, std::move(regionId), std::move(areaId),
                                                        std::move(areaName));
}

ObjectRef remoteDeviceOf(const ObjectRef& deviceInfo, const ObjectRef& remoteTabs) {
    return keepingList<data::entity::RemoteDevice, 1>(remoteTabs, *as<data::entity::DeviceInfo>(deviceInfo));
}

ObjectRef syncResultOf(const ObjectRef& scopeResults) {
    return keepingList<data::synchronization::SyncResult, 0>(scopeResults);
}

int32_t syncResultHash(const ObjectRef& self) {
    // keptListOf gives the host's own list when the record keeps one, else a new list, and the
    // hash is computed from that list.
    return keptListOf<data::synchronization::SyncResult, 0>(self)->hashCode();
}

}  // namespace com::kurno::sync::capi
