/*
 * Holds the outcome of one synchronizer run as a record: which scope ran, whether it succeeded,
 * whether the scope must be fully resynced, and an optional encryption error. The constructor
 * takes all four values and only const getters follow, so a result does not change after it is
 * built. fields() pairs each member with a name for the Record base and the JSON support.
 */
#pragma once

#include <optional>
#include <tuple>

#include "sync/data/model/record.h"
#include "sync/data/synchronization/encryption_error.h"
#include "sync/data/synchronization/sync_scope.h"

namespace com::kurno::sync::data::synchronization {

// The outcome of one synchronizer run.
class SyncScopeResult final : public util::Record<SyncScopeResult> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.synchronization.SyncScopeResult";

    SyncScopeResult(SyncScope scope, bool isSuccessful, bool shouldPerformCompleteResync,
                    std::optional<EncryptionError> encryptionError)
        : scope_(scope),
          isSuccessful_(isSuccessful),
          shouldPerformCompleteResync_(shouldPerformCompleteResync),
          encryptionError_(encryptionError) {}

    // Each of the four members appears once, under a name matching its getter, in declaration
    // order.
    static constexpr auto fields() {
        using util::field;
        return std::tuple{
            field("scope", &SyncScopeResult::scope_), field("isSuccessful", &SyncScopeResult::isSuccessful_),
            field("shouldPerformCompleteResync", &SyncScopeResult::shouldPerformCompleteResync_),
            field("encryptionError", &SyncScopeResult::encryptionError_)};
    }

    SyncScope scope() const { return scope_; }
    bool isSuccessful() const { return isSuccessful_; }
    // The server rejected the stored offset: the scope's local state must be reset and synced again.
    bool shouldPerformCompleteResync() const { return shouldPerformCompleteResync_; }
    // Returned by reference, so callers can test and read the optional without copying it.
    const std::optional<EncryptionError>& encryptionError() const { return encryptionError_; }

private:
    SyncScope scope_;
    bool isSuccessful_;
    bool shouldPerformCompleteResync_;
    // Empty when the run reported no encryption error.
    std::optional<EncryptionError> encryptionError_;
};

}  // namespace com::kurno::sync::data::synchronization
