#pragma once

#include <string>

#include "sync/data/model/exception.h"

namespace com::kurno::sync::merge {

// A value the merge needs is absent: a bookmark without a parent folder going into the merge,
// or a null where the merge library's result must hold a value.
class NullValueException : public util::KurnoException {
public:
    explicit NullValueException(const std::string& message)
        : KurnoException(message, "com.kurno.sync.merge.NullValueException") {}
};

}  // namespace com::kurno::sync::merge
