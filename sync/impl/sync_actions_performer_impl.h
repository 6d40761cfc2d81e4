/*
 * Declares the mobile actions performer. It holds the handles and one host function for each kind
 * it applies, each built with its name for error messages. It refuses the two per-site kinds
 * outright.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sync/client/sync_actions_performer.h"
#include "sync/impl/host_handles.h"

namespace com::kurno::sync::impl {

// Hands each run's actions to the host's appliers; the per-site lists are not the desktop's.
class SyncActionsPerformerImpl final : public client::SyncActionsPerformer {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.impl.SyncActionsPerformerImpl", client::SyncActionsPerformer)

    // Answers 0 when the host did not apply the actions; any other byte means it did.
    using ApplyActions = uint8_t (*)(void* userData, void* actions);

    SyncActionsPerformerImpl(std::shared_ptr<HostHandles> handles, void* applyBookmarkActionsCImpl,
                             void* applyBookmarkActionsCImplUd, void* applyHistoryActionsCImpl,
                             void* applyHistoryActionsCImplUd, void* applyPasswordActionsCImpl,
                             void* applyPasswordActionsCImplUd);

    // Answers false without calling the host, so per-site actions are always reported as not
    // applied.
    bool applyAllowedHttpWebsitesActions(
        std::vector<data::synchronization::AllowedHttpWebsiteSyncAction> /*actions*/) override {
        return false;
    }
    bool applyAllowedPopupWebsitesActions(
        std::vector<data::synchronization::AllowedPopupWebsiteSyncAction> /*actions*/) override {
        return false;
    }
    bool applyBookmarkActions(std::vector<data::synchronization::BookmarkSyncAction> actions) override;
    bool applyHistoryActions(std::vector<data::synchronization::HistorySyncAction> actions) override;
    bool applyPasswordActions(std::vector<data::synchronization::PasswordSyncAction> actions) override;

private:
    // Shared by the three appliers; the actions arrive already turned into shared objects.
    bool applyActions(std::vector<ObjectRef> actions, const HostFunction<ApplyActions>& function);

    // Shared with the other host-backed objects; each of the three host calls goes through it.
    std::shared_ptr<HostHandles> handles_;
    // Each HostFunction keeps its host name, which appears in the HostFailure thrown when its
    // pointer is NULL.
    HostFunction<ApplyActions> applyBookmarkActionsCImpl_;
    HostFunction<ApplyActions> applyHistoryActionsCImpl_;
    HostFunction<ApplyActions> applyPasswordActionsCImpl_;
};

}  // namespace com::kurno::sync::impl
