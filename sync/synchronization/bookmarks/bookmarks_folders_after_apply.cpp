#include "sync/synchronization/bookmarks/bookmarks_folders_after_apply.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace com::kurno::sync::synchronization::impl {
namespace {

using sync::data::entity::Bookmark;
using sync::data::synchronization::ActionType;
using sync::data::synchronization::BookmarkSyncAction;

struct Placement {
    std::optional<std::string> parent;
    bool isFolder = false;
};

// What the actions make of the host's tree, kept apart from the tree itself: the items they put
// (by their last uuid), the uuids they take away and the ids they change. Any other item stays as
// the host holds it, inside a folder whose id may have changed.
class ChangesByActions {
public:
    explicit ChangesByActions(const std::vector<BookmarkSyncAction>& actions) {
        for (const BookmarkSyncAction& action : actions)
            take(action);
    }

    // Whether the actions leave an item in a folder that is gone: an item they put, or one the
    // host holds inside a folder they remove.
    bool leaveItemsWithoutFolder(const BookmarksByUuid& hostNow) const {
        for (const auto& [uuid, placement] : placed_) {
            if (placement.parent && !holdsFolder(hostNow, *placement.parent)) return true;
        }
        for (const auto& [uuid, bookmark] : hostNow) {
            if (placed_.contains(uuid) || removed_.contains(uuid)) continue;
            const auto& parent = bookmark.parentFolderUuid();
            if (!parent || !isFolder(hostNow.find(*parent))) continue;
            if (!holdsFolder(hostNow, idAfter(*parent))) return true;
        }
        return false;
    }

private:
    void take(const BookmarkSyncAction& action) {
        const std::string& uuid = action.uuid();
        if (action.actionType() == ActionType::DELETE) {
            placed_.erase(uuid);
            removed_.insert(uuid);
            return;
        }
        if (!action.item()) return;
        const Bookmark& item = *action.item();
        if (action.actionType() == ActionType::CHANGE_UUID && item.uuid() != uuid) {
            // The host moves the folder's children along with its id.
            renamed_.insert_or_assign(uuid, item.uuid());
            placed_.erase(uuid);
            removed_.insert(uuid);
            for (auto& [child, placement] : placed_) {
                if (placement.parent == uuid) placement.parent = item.uuid();
            }
        }
        placed_.insert_or_assign(item.uuid(), Placement{item.parentFolderUuid(), item.isFolder()});
        removed_.erase(item.uuid());
    }

    static bool isFolder(const Bookmark* bookmark) { return bookmark != nullptr && bookmark->isFolder(); }

    bool holdsFolder(const BookmarksByUuid& hostNow, const std::string& uuid) const {
        if (const auto put = placed_.find(uuid); put != placed_.end()) return put->second.isFolder;
        return !removed_.contains(uuid) && isFolder(hostNow.find(uuid));
    }

    // A host folder's id once the actions changed it, each change in turn.
    std::string idAfter(std::string uuid) const {
        for (size_t steps = 0; steps <= renamed_.size(); ++steps) {
            const auto next = renamed_.find(uuid);
            if (next == renamed_.end()) break;
            uuid = next->second;
        }
        return uuid;
    }

    std::unordered_map<std::string, Placement> placed_;
    std::unordered_set<std::string> removed_;
    std::unordered_map<std::string, std::string> renamed_;
};

}  // namespace

bool applyLeavesItemsWithoutFolder(const BookmarksByUuid& hostNow,
                                   const std::vector<BookmarkSyncAction>& actions) {
    return ChangesByActions(actions).leaveItemsWithoutFolder(hostNow);
}

}  // namespace com::kurno::sync::synchronization::impl
