#pragma once

#include <vector>

#include "sync/data/entity/remote_device.h"
#include "sync/data/model/object.h"

namespace com::kurno::sync::data::provider {

// Answers the user's other devices with their open tabs. Object is a virtual base: the engine
// implements this beside other interfaces.
class RemoteTabsProvider : public virtual util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.data.provider.RemoteTabsProvider", util::Object)

    virtual std::vector<entity::RemoteDevice> getRemoteDevices() = 0;
};

}  // namespace com::kurno::sync::data::provider
