#pragma once

#include <optional>
#include <string>

#include "sync/data/synchronization/sync_item.h"

namespace com::kurno::sync::data::adapter {

// The id that an item's payload gives its entity, which an honest item also travels under: the
// uuid of a bookmark, history entry, password or tab, the key of a setting, the host of a
// permitted site. None when the item's entity is not one of the seven or its payload does not
// read (a deletion without a payload names nothing). Never fails.
std::optional<std::string> idNamedByPayload(const synchronization::SyncItem& item);

}  // namespace com::kurno::sync::data::adapter
