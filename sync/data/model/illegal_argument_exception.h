#pragma once

#include <string>

#include "sync/data/model/exception.h"

namespace com::kurno::sync::util {

// An argument that the called operation cannot accept (a name of no constant, for example).
class IllegalArgumentException : public KurnoException {
public:
    explicit IllegalArgumentException(const std::string& message)
        : KurnoException(message, "com.kurno.sync.util.IllegalArgumentException") {}
};

}  // namespace com::kurno::sync::util
