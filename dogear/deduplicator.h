#pragma once

#include "dogear/ordered_guid_set.h"
#include "dogear/side_tree.h"

namespace kurno::dogear {

// Items that both sides created independently (same kind and title, and same url for a
// bookmark, under the same parent) are one item: the local copy takes the remote guid. Parents
// are matched before their children, so a deduplicated folder lets its new contents match too.
// Each remote item absorbs at most one local item, first come first served in input order.
void deduplicateNewItems(SideTree& local, const SideTree& remote, const OrderedGuidSet& localDeletions,
                         const OrderedGuidSet& remoteDeletions);

}  // namespace kurno::dogear
