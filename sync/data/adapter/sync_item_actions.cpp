/*
 * Turns incoming sync items into host actions and reads passwords out of them. Every function goes
 * through readIfOfEntity, which checks the entity name, reuses a reading kept on the item, and
 * only then parses the payload, turning exceptions into none. The action type comes from the
 * deleted flag alone.
 */
#include "sync/data/adapter/sync_item_actions.h"

#include <exception>
#include <string_view>

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"

namespace com::kurno::sync::data::adapter {

namespace {

using synchronization::ActionType;
using synchronization::SyncItem;

// The item's payload read by reader, when the item is of entity `entityName` and reads; the
// reading the item keeps, when it keeps one.
template <class Reader>
auto readIfOfEntity(const SyncItem& item, const std::string& entityName, Reader reader)
    -> std::optional<decltype(reader(std::string_view()))> {
    // A name mismatch skips parsing: a bookmark item given to toSettingSyncAction yields a REPLACE
    // action with the item's uuid and no setting.
    if (item.entity() != entityName) return std::nullopt;
    // Only a kept reading of exactly the reader's return type is reused, and it is copied out.
    if (const auto* kept = item.payloadReadAs<decltype(reader(std::string_view()))>()) return *kept;
    try {
        return reader(item.payload());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

ActionType deleteOrReplace(const SyncItem& item) {
    return item.isDeleted() ? ActionType::DELETE : ActionType::REPLACE;
}

}  // namespace

// The action carries item.uuid(), not the id named inside the payload.
synchronization::BookmarkSyncAction toBookmarkSyncAction(const SyncItem& item) {
    return {deleteOrReplace(item), item.uuid(),
            readIfOfEntity(item, EntityTypeName::BOOKMARK,
                           [](std::string_view text) { return toBookmark(text); })};
}

synchronization::SettingSyncAction toSettingSyncAction(const SyncItem& item) {
    // A setting is never deleted on the host: a deleted item still replaces.
    return {
        ActionType::REPLACE, item.uuid(),
        readIfOfEntity(item, EntityTypeName::SETTING, [](std::string_view text) { return toSetting(text); })};
}

synchronization::AllowedPopupWebsiteSyncAction toAllowedPopupWebsiteSyncAction(const SyncItem& item) {
    return {deleteOrReplace(item), item.uuid(),
            readIfOfEntity(item, EntityTypeName::ALLOWED_POPUP_WEBSITE,
                           [](std::string_view text) { return toAllowedPopupWebsite(text); })};
}

synchronization::AllowedHttpWebsiteSyncAction toAllowedHttpWebsiteSyncAction(const SyncItem& item) {
    return {deleteOrReplace(item), item.uuid(),
            readIfOfEntity(item, EntityTypeName::ALLOWED_HTTP_WEBSITE,
                           [](std::string_view text) { return toAllowedHttpWebsite(text); })};
}

std::optional<entity::Password> toPassword(const SyncItem& item) {
    // The lambda's string_view argument selects the payload reader overload, not this SyncItem
    // overload.
    return readIfOfEntity(item, EntityTypeName::PASSWORD,
                          [](std::string_view text) { return toPassword(text); });
}

}  // namespace com::kurno::sync::data::adapter
