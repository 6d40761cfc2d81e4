#pragma once

#include <memory>
#include <string>

#include "sync/client/log_level.h"

namespace com::kurno::sync::client {

class ClientLogger;

// The calling thread's logger; every thread starts with none and the library never clears it.
std::shared_ptr<ClientLogger> logger();
void setLogger(std::shared_ptr<ClientLogger> threadLogger);

// Every part of the library logs through these. Without a logger, or when it asks for printing,
// the line goes to standard output as
//   [VevuZOV]
//   Level: <LEVEL>
//    Message: [<message>].
// and then the thread's logger receives the level and the bare message.
// Messages must never carry a password, token, key, key-phrase word or sync payload.
void logInfo(const std::string& message);
void logWarning(const std::string& message);
void logError(const std::string& message);
void log(LogLevel level, const std::string& message);

}  // namespace com::kurno::sync::client
