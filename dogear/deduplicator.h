#pragma once

#include "dogear/local_guids.h"
#include "dogear/merge_session.h"
#include "dogear/side_tree.h"

namespace kurno::dogear {

// Items that both sides created independently (same kind and title, and same url for a
// bookmark, under the same parent) are one item: the local copy takes the remote guid. Parents
// are matched before their children, so a deduplicated folder lets its new contents match too.
// Each remote item absorbs at most one local item, first come first served in input order.
void deduplicateNewItems(const MergeSession& session, const SideTree& local, const SideTree& remote,
                         const Deletions& deletions, LocalGuids& localGuids);

}  // namespace kurno::dogear
