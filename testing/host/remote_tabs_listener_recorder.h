#pragma once

#include <vector>

#include "sync/data/provider/remote_tabs_updated_listener.h"

namespace kurno::testing {

// Keeps every list of remote devices it is notified with, in order.
class RemoteTabsListenerRecorder final : public com::kurno::sync::data::provider::RemoteTabsUpdatedListener {
public:
    void onRemoteTabsUpdated(std::vector<com::kurno::sync::data::entity::RemoteDevice> devices) override {
        updates_.push_back(std::move(devices));
    }

    const std::vector<std::vector<com::kurno::sync::data::entity::RemoteDevice>>& updates() const {
        return updates_;
    }

private:
    std::vector<std::vector<com::kurno::sync::data::entity::RemoteDevice>> updates_;
};

}  // namespace kurno::testing
