#pragma once

#include <cstdint>
#include <string>

#include "sync/data/model/object.h"

namespace com::kurno::sync::client {

// The profile's identity; read afresh for every request to the server. Operations are in slot order.
class ProfileInfoProvider : public util::Object {
public:
    static const util::TypeInfo& staticType() {
        static const util::TypeInfo type{"com.kurno.sync.client.ProfileInfoProvider",
                                         {&Object::staticType()}};
        return type;
    }
    const util::TypeInfo& type() const override { return staticType(); }

    virtual std::string getDeviceId() = 0;
    virtual int64_t getProfileId() = 0;
    // A secret: never logged.
    virtual std::string getProfileToken() = 0;
};

}  // namespace com::kurno::sync::client
