#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sync/data/entity/remote_device.h"
#include "sync/data/provider/remote_tabs_updated_listener.h"
#include "sync/store/tabs/remote_tab_queries.h"

namespace com::kurno::sync::data::repository::tabs {

// The open tabs of the user's other devices, as the server last gave them.
class RemoteTabsRepository {
public:
    // Per thread: the listener that the tabs synchronizer tells after each tabs sync. The
    // holder sets it on the thread it wires the engine on.
    class RemoteTabsTracker {
    public:
        static RemoteTabsTracker& instance();
        std::shared_ptr<provider::RemoteTabsUpdatedListener> listener;
    };

    explicit RemoteTabsRepository(store::tabs::RemoteTabQueries queries) : queries_(std::move(queries)) {}

    // One device per (device id, visible name) with its tabs not marked deleted, newest stored
    // first, the devices sorted by visible name. A stored tab that cannot be read is skipped.
    std::vector<entity::RemoteDevice> getRemoteDevices() const;

    // Removes the device's rows but its `count` newest: newest by updatedAt, and of rows stored
    // in the same millisecond the one written later. Exactly `count` rows stay when the device
    // had more, however many of them share one time.
    void keepNewestTabsOfDevice(const std::string& deviceUuid, size_t count) const;

    const store::tabs::RemoteTabQueries& queries() const { return queries_; }

private:
    store::tabs::RemoteTabQueries queries_;
};

}  // namespace com::kurno::sync::data::repository::tabs
