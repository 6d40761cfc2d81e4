#pragma once

#include <string>

#include "sync/data/model/exception.h"

namespace com::kurno::sync::store::sql {

// A failure of the database layer: SQLite's own error or a rule of this layer.
// Messages carry SQLite's error text and never a bound value or the database key.
class SqlException : public util::KurnoException {
public:
    explicit SqlException(const std::string& message, int resultCode = 0)
        : util::KurnoException(message, "com.kurno.sync.store.sql.SqlException"), resultCode_(resultCode) {}

    // SQLite's primary result code, or 0 when the failure is this layer's own.
    int resultCode() const { return resultCode_; }

private:
    int resultCode_;
};

}  // namespace com::kurno::sync::store::sql
