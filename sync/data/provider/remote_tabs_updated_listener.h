#pragma once

#include <vector>

#include "sync/data/entity/remote_device.h"
#include "sync/data/model/object.h"

namespace com::kurno::sync::data::provider {

// Receives the full current list of remote devices after every tabs sync.
class RemoteTabsUpdatedListener : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.data.provider.RemoteTabsUpdatedListener", util::Object)

    virtual void onRemoteTabsUpdated(std::vector<entity::RemoteDevice> devices) = 0;
};

}  // namespace com::kurno::sync::data::provider
