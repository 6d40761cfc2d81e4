#pragma once

#include <tuple>
#include <vector>

#include "sync/data/model/record.h"
#include "sync/data/synchronization/sync_scope_result.h"

namespace com::kurno::sync::data::synchronization {

// The outcome of one sync request: one result per synchronizer run, in the order of the runs.
// Not final: the C interface derives a record that keeps the very list a host built it from.
class SyncResult : public util::Record<SyncResult> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.synchronization.SyncResult";

    explicit SyncResult(std::vector<SyncScopeResult> scopeResults) : scopeResults_(std::move(scopeResults)) {}

    static constexpr auto fields() {
        return std::tuple{util::field("scopeResults", &SyncResult::scopeResults_)};
    }

    const std::vector<SyncScopeResult>& scopeResults() const { return scopeResults_; }

private:
    std::vector<SyncScopeResult> scopeResults_;
};

}  // namespace com::kurno::sync::data::synchronization
