#pragma once

#include <cstdint>
#include <string>

#include "sync/data/model/object.h"

namespace com::kurno::sync::client {

// The profile's identity; read afresh for every request to the server. Operations are in slot order.
class ProfileInfoProvider : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.client.ProfileInfoProvider", util::Object)

    virtual std::string getDeviceId() = 0;
    virtual int64_t getProfileId() = 0;
    // A secret: never logged.
    virtual std::string getProfileToken() = 0;
};

}  // namespace com::kurno::sync::client
