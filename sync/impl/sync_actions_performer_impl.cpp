/*
 * Turns each kind of engine action into shared objects, wraps them in one list handle per call and
 * gives that handle to the matching host applier. The host's byte answer becomes the engine's
 * bool. The three appliers share applyActions and differ only in the host function they pass to
 * it.
 */
#include "sync/impl/sync_actions_performer_impl.h"

#include <utility>

namespace com::kurno::sync::impl {

SyncActionsPerformerImpl::SyncActionsPerformerImpl(
    std::shared_ptr<HostHandles> handles, void* applyBookmarkActionsCImpl, void* applyBookmarkActionsCImplUd,
    void* applyHistoryActionsCImpl, void* applyHistoryActionsCImplUd, void* applyPasswordActionsCImpl,
    void* applyPasswordActionsCImplUd)
    : handles_(std::move(handles)),
      applyBookmarkActionsCImpl_("applyBookmarkActionsCImpl", applyBookmarkActionsCImpl,
                                 applyBookmarkActionsCImplUd),
      applyHistoryActionsCImpl_("applyHistoryActionsCImpl", applyHistoryActionsCImpl,
                                applyHistoryActionsCImplUd),
      applyPasswordActionsCImpl_("applyPasswordActionsCImpl", applyPasswordActionsCImpl,
                                 applyPasswordActionsCImplUd) {}

bool SyncActionsPerformerImpl::applyBookmarkActions(
    std::vector<data::synchronization::BookmarkSyncAction> actions) {
    // objectsOf copies each action into a new shared object, so the host is given copies rather
    // than the engine's vector.
    return applyActions(objectsOf(actions), applyBookmarkActionsCImpl_);
}

bool SyncActionsPerformerImpl::applyHistoryActions(
    std::vector<data::synchronization::HistorySyncAction> actions) {
    return applyActions(objectsOf(actions), applyHistoryActionsCImpl_);
}

bool SyncActionsPerformerImpl::applyPasswordActions(
    std::vector<data::synchronization::PasswordSyncAction> actions) {
    return applyActions(objectsOf(actions), applyPasswordActionsCImpl_);
}

// An empty list reaches the host too: the run's end is the host's to see.
bool SyncActionsPerformerImpl::applyActions(std::vector<ObjectRef> actions,
                                            const HostFunction<ApplyActions>& function) {
    // CallHandle releases the list when applyActions returns or throws, so the host's use of the
    // handle ends with its call.
    const CallHandle list(*handles_, handles_->handleOfList(std::move(actions)));
    // Any nonzero byte counts as applied: 1 or 255 give true, and only 0 gives false.
    return function.call(*handles_, list.get()) != 0;
}

}  // namespace com::kurno::sync::impl
