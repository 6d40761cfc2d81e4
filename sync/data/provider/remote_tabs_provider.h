#pragma once

#include <vector>

#include "sync/data/entity/remote_device.h"
#include "sync/data/model/object.h"

namespace com::kurno::sync::data::provider {

// Answers the user's other devices with their open tabs.
class RemoteTabsProvider : public util::Object {
public:
    static const util::TypeInfo& staticType() {
        static const util::TypeInfo type{"com.kurno.sync.data.provider.RemoteTabsProvider",
                                         {&Object::staticType()}};
        return type;
    }
    const util::TypeInfo& type() const override { return staticType(); }

    virtual std::vector<entity::RemoteDevice> getRemoteDevices() = 0;
};

}  // namespace com::kurno::sync::data::provider
