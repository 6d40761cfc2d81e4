/*
 * Gives the bodies of table entries in the data packages: conversions between sync items,
 * settings, stored rows and website rows, the remote-tabs provider and listener, and two record
 * hashes. Each function casts its ObjectRef arguments with as<>, converts through the
 * data::adapter functions, and wraps the results as shared immutable objects that the table hands
 * back as handles. Lists cross in both directions as ListObject, and an absent element is refused.
 */
#include "sync/capi/records/adapter_bindings.h"

#include <memory>
#include <vector>

#include "sync/capi/records/json_coders.h"
#include "sync/capi/records/kept_list_records.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/adapter/sync_item_actions.h"
#include "sync/data/adapter/sync_items.h"
#include "sync/data/entity/device_info.h"
#include "sync/data/entity/setting.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/model/text.h"
#include "sync/data/provider/remote_tabs_provider.h"
#include "sync/data/provider/remote_tabs_updated_listener.h"
#include "sync/data/settings/news_area.h"
#include "sync/data/synchronization/sync_action.h"
#include "sync/store/adapter/stored_row_sync_items.h"
#include "sync/store/settings/allowed_http_website.h"
#include "sync/store/settings/allowed_popup_website.h"
#include "sync/store/settings/setting.h"

namespace com::kurno::sync::capi {
namespace {

// A SyncAction with no kind of its own, made only by bareSyncAction.
class BareSyncAction final : public data::synchronization::SyncAction {};

// Strings hash as 31-polynomials over their UTF-16 units, in 32-bit arithmetic.
int32_t pairHash(const std::string& first, const std::string& second) {
    // Computed in uint32 so the sum wraps instead of overflowing a signed int, then read as int32;
    // e.g. hashes 1 and 2 give 31*1+2 = 33.
    return static_cast<int32_t>(31U * static_cast<uint32_t>(util::utf16Hash(first)) +
                                static_cast<uint32_t>(util::utf16Hash(second)));
}

}  // namespace

std::optional<data::entity::Password> passwordOfItem(const ObjectRef& item) {
    return data::adapter::toPassword(*as<data::synchronization::SyncItem>(item));
}

data::synchronization::SyncItem settingSyncItem(const ObjectRef& setting) {
    const auto& record = *as<data::entity::Setting>(setting);
    // The setting's key serves as the item's id and its own JSON text as the payload; it is never
    // marked deleted.
    return {record.key(), data::EntityTypeName::SETTING, data::adapter::toJsonString(record), false};
}

data::synchronization::SyncItem storedSettingSyncItem(const ObjectRef& row) {
    const auto& stored = *as<store::settings::Setting>(row);
    // The stored payload passes through without being parsed.
    return {stored.uuid(), data::EntityTypeName::SETTING, stored.payload(), false};
}

ObjectRef allowedHttpWebsiteRowSyncItem(const ObjectRef& row) {
    return std::make_shared<const data::synchronization::SyncItem>(
        data::adapter::toSyncItem(*as<store::settings::AllowedHttpWebsite>(row)));
}

ObjectRef allowedPopupWebsiteRowSyncItem(const ObjectRef& row) {
    return std::make_shared<const data::synchronization::SyncItem>(
        data::adapter::toSyncItem(*as<store::settings::AllowedPopupWebsite>(row)));
}

ObjectRef syncItemJsonTree(const ObjectRef& item) {
    return std::make_shared<const JsonTreeObject>(
        data::adapter::toJsonElement(*as<data::synchronization::SyncItem>(item)));
}

ObjectRef bareSyncAction() {
    return std::make_shared<const BareSyncAction>();
}

ObjectRef remoteDevicesOf(const ObjectRef& provider) {
    // The provider's operation is not const: the engine refreshes what it answers.
    auto& remoteTabs =
        const_cast<data::provider::RemoteTabsProvider&>(*as<data::provider::RemoteTabsProvider>(provider));
    std::vector<ObjectRef> devices;
    for (auto& device : remoteTabs.getRemoteDevices()) {
        // Each device is moved into its own immutable object, so the provider's vector is emptied
        // as the list is built.
        devices.push_back(std::make_shared<const data::entity::RemoteDevice>(std::move(device)));
    }
    return std::make_shared<const ListObject>(false, std::move(devices));
}

void remoteTabsUpdated(const ObjectRef& listener, const ObjectRef& devices) {
    auto& target = const_cast<data::provider::RemoteTabsUpdatedListener&>(
        *as<data::provider::RemoteTabsUpdatedListener>(listener));
    std::vector<data::entity::RemoteDevice> current;
    for (const auto& device : as<ListObject>(devices)->elements()) {
        // An absent element fails the whole call before the listener is called, so it never
        // receives a partial list.
        if (!device) {
            throw PreconditionFailure("an absent element in the list of remote devices");
        }
        // Each element contributes a copy of its current value to a plain vector.
        current.push_back(*currentValueOf<data::entity::RemoteDevice>(device));
    }
    target.onRemoteTabsUpdated(std::move(current));
}

int32_t newsAreaHash(const ObjectRef& self) {
    const auto area = as<data::settings::NewsArea>(self);
    // Only the area's id and name enter the hash.
    return pairHash(area->areaId(), area->areaName());
}

int32_t deviceInfoHash(const ObjectRef& self) {
    const auto device = as<data::entity::DeviceInfo>(self);
    // Only the device's uuid and visible name enter the hash.
    return pairHash(device->deviceUuid(), device->deviceVisibleName());
}

}  // namespace com::kurno::sync::capi
