#pragma once

#include <optional>
#include <string>

#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::data::adapter {

// The item keeping its payload read into its entity (see SyncItem::payloadReadAs), so that the
// identity check and whoever applies the item read the payload once between them; the item as it
// was when its entity is not one of the seven or its payload does not read. Never fails.
synchronization::SyncItem withPayloadRead(synchronization::SyncItem item);

// The id that an item's payload gives its entity, which an honest item also travels under: the
// uuid of a bookmark, history entry, password or tab, the key of a setting, the host of a
// permitted site. None when the item's entity is not one of the seven or its payload does not
// read (a deletion without a payload names nothing). Takes the item's kept reading when it has
// one. Never fails.
std::optional<std::string> idNamedByPayload(const synchronization::SyncItem& item);

}  // namespace com::kurno::sync::data::adapter
