#pragma once

#include <cstdint>

#include "sync/store/sql/sql_executor.h"

namespace com::kurno::sync::store::vevuzov {

// The sync database's schema: version 3, how a new database is created and how an older one
// is brought up to date. The texts are kept character for character: SQLite stores them as
// the tables' definitions.
class Schema {
public:
    static constexpr int32_t version = 3;

    static const Schema& instance();

    void create(sql::SqlExecutor& driver) const;
    void migrate(sql::SqlExecutor& driver, int32_t oldVersion, int32_t newVersion) const;

private:
    Schema() = default;
};

}  // namespace com::kurno::sync::store::vevuzov
