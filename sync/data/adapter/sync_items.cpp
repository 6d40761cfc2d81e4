/*
 * Builds outgoing sync items from entities, with the entity's JSON text as payload and the deleted
 * flag false. It also turns an item into a JSON tree by encoding it and then parsing the text
 * again.
 */
#include "sync/data/adapter/sync_items.h"

#include "sync/data/adapter/entity_payloads.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/json/json.h"
#include "sync/data/model/text.h"

namespace com::kurno::sync::data::adapter {

using synchronization::SyncItem;

SyncItem toSyncItem(const entity::Bookmark& bookmark) {
    return SyncItem(bookmark.uuid(), EntityTypeName::BOOKMARK, toJsonString(bookmark), false);
}

SyncItem toSyncItemKeepingReading(const entity::Bookmark& bookmark) {
    SyncItem item = toSyncItem(bookmark);
    // An absent optional text counts as well-formed.
    const auto wellFormed = [](const std::optional<std::string>& text) {
        return !text || util::isValidUtf8(*text);
    };
    // A reading is attached only if every text is valid UTF-8. A malformed byte such as a lone
    // 0xC3 would be replaced on writing, so the payload would read back as a different bookmark.
    if (!util::isValidUtf8(bookmark.uuid()) || !util::isValidUtf8(bookmark.title()) ||
        !util::isValidUtf8(bookmark.url()) || !wellFormed(bookmark.iconUrl()) ||
        !wellFormed(bookmark.parentFolderUuid()))
        return item;
    return std::move(item).withPayloadReading(bookmark);
}

SyncItem toSyncItem(const entity::Password& password, bool /*isDeleted*/) {
    return SyncItem(password.uuid(), EntityTypeName::PASSWORD, toJsonString(password), false);
}

SyncItem toSyncItem(const entity::Setting& setting) {
    return SyncItem(setting.key(), EntityTypeName::SETTING, toJsonString(setting), false);
}

util::JsonTree toJsonElement(const SyncItem& item) {
    // The writer replaces malformed text, so its output always parses.
    return util::json().parseTree(util::json().encodeToString(item), SyncItem::kQualifiedName);
}

}  // namespace com::kurno::sync::data::adapter
