#pragma once

#include "sync/data/entity/bookmark.h"
#include "sync/data/entity/password.h"
#include "sync/data/entity/setting.h"
#include "sync/data/json/json_writer.h"
#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::data::adapter {

// Entities to sync items: uuid, entity name, the entity's payload text, never deleted.
synchronization::SyncItem toSyncItem(const entity::Bookmark& bookmark);
// The same item keeping the bookmark as its payload's reading whenever the payload reads back as
// exactly that bookmark (its texts are well-formed UTF-8, which the writer keeps as they are), so
// that whoever acts on the item need not read the payload again.
synchronization::SyncItem toSyncItemKeepingReading(const entity::Bookmark& bookmark);
// isDeleted is kept for callers of the original interface; it does not change the item.
synchronization::SyncItem toSyncItem(const entity::Password& password, bool isDeleted = false);
// The setting's key is the item's uuid.
synchronization::SyncItem toSyncItem(const entity::Setting& setting);

// The item's JSON form as a tree, for the push request's "request" array.
util::JsonTree toJsonElement(const synchronization::SyncItem& item);

}  // namespace com::kurno::sync::data::adapter
