#pragma once

#include <string>

#include "sync/client/log_level.h"
#include "sync/data/model/object.h"

namespace com::kurno::sync::client {

// The host's sink for the library's log events.
class ClientLogger : public util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.client.ClientLogger", util::Object)

    // Whether the library's own line also goes to standard output.
    virtual bool shouldPrintLogs() const = 0;
    virtual void onLogEvent(LogLevel level, const std::string& message) = 0;
};

}  // namespace com::kurno::sync::client
