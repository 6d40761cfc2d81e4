/*
 * Gives a folder that changes its id its contents back: before a CHANGE_UUID action that carries
 * an item is applied, every bookmark whose parent is the old id is repointed to the item's new id.
 * Each action then goes alone to the shared applying performer.
 */
#include "examples/demo/browser_actions_performer.h"

namespace kurno::demo {

using com::kurno::sync::data::entity::Bookmark;
using com::kurno::sync::data::synchronization::ActionType;
using com::kurno::sync::data::synchronization::BookmarkSyncAction;

bool BrowserActionsPerformer::applyBookmarkActions(std::vector<BookmarkSyncAction> actions) {
    for (BookmarkSyncAction& action : actions) {
        if (action.actionType() == ActionType::CHANGE_UUID && action.item()) {
            const std::string& newUuid = action.item()->uuid();
            for (Bookmark& child : data_.bookmarks) {
                if (child.parentFolderUuid() != action.uuid()) continue;
                // Bookmark is rebuilt rather than edited in place, copying every field but the
                // parent, so order and timestamps survive the move.
                child =
                    Bookmark(child.uuid(), child.title(), child.url(), child.iconUrl(), child.createdAtMs(),
                             child.updatedAtMs(), child.isFolder(), newUuid, child.order());
            }
        }
        // One action per call means the repointing above happens just before its own action; on
        // the first false the remaining actions are left unapplied.
        if (!applying_.applyBookmarkActions({std::move(action)})) return false;
    }
    return true;
}

}  // namespace kurno::demo
