#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "sync/capi/frame/entry_frame.h"
#include "sync/capi/records/kept_list_records.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/adapter/sync_item_actions.h"
#include "sync/data/entity/password.h"
#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::capi {

// Members of the data packages whose bodies live in the table's entries: the payload adapters,
// the bare sync action, the remote-tabs interfaces and the hashes the entries compute themselves.

// A payload text to its entity: strict reading; malformed text fails the entry.
template <class R>
R entityOfPayload(const std::string& payload) {
    if constexpr (std::is_same_v<R, data::entity::AllowedHttpWebsite>) {
        return data::adapter::toAllowedHttpWebsite(payload);
    } else if constexpr (std::is_same_v<R, data::entity::AllowedPopupWebsite>) {
        return data::adapter::toAllowedPopupWebsite(payload);
    } else if constexpr (std::is_same_v<R, data::entity::Bookmark>) {
        return data::adapter::toBookmark(payload);
    } else if constexpr (std::is_same_v<R, data::entity::History>) {
        return data::adapter::toHistory(payload);
    } else if constexpr (std::is_same_v<R, data::entity::Password>) {
        return data::adapter::toPassword(std::string_view(payload));
    } else if constexpr (std::is_same_v<R, data::entity::Setting>) {
        return data::adapter::toSetting(payload);
    } else {
        static_assert(std::is_same_v<R, data::entity::Tab>, "no payload adapter for this record");
        return data::adapter::toTab(payload);
    }
}

// A record's payload text.
template <class R>
std::string jsonStringOf(const ObjectRef& record) {
    return data::adapter::toJsonString(*currentValueOf<R>(record));
}

// A sync item to its action or entity.
template <auto Convert>
decltype(auto) fromSyncItem(const ObjectRef& item) {
    return Convert(*as<data::synchronization::SyncItem>(item));
}

// The password of a password item; none, without a failure, for any other item or a payload
// that does not parse.
std::optional<data::entity::Password> passwordOfItem(const ObjectRef& item);
// A setting as a sync item: the key is the uuid; never deleted.
data::synchronization::SyncItem settingSyncItem(const ObjectRef& setting);
// A stored setting row as a sync item, its payload unchanged; never deleted.
data::synchronization::SyncItem storedSettingSyncItem(const ObjectRef& row);
ObjectRef allowedHttpWebsiteRowSyncItem(const ObjectRef& row);
ObjectRef allowedPopupWebsiteRowSyncItem(const ObjectRef& row);
ObjectRef syncItemJsonTree(const ObjectRef& item);

// The sealed base itself, none of its kinds.
ObjectRef bareSyncAction();

ObjectRef remoteDevicesOf(const ObjectRef& provider);
void remoteTabsUpdated(const ObjectRef& listener, const ObjectRef& devices);

int32_t newsAreaHash(const ObjectRef& self);
int32_t deviceInfoHash(const ObjectRef& self);

}  // namespace com::kurno::sync::capi
