#pragma once

#include <string>
#include <vector>

#include "sync/store/payload_table_queries.h"
#include "sync/store/tabs/local_tab.h"

namespace com::kurno::sync::store::tabs {

// The statements of table LocalTab. Writes replace a row with the same uuid.
class LocalTabQueries final
    : public PayloadTableQueries<LocalTab,
                                 TableStatements{Statement::LocalTabGetAll, Statement::LocalTabInsert,
                                                 Statement::LocalTabRemoveAll}> {
public:
    using PayloadTableQueries::PayloadTableQueries;

    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeByUuids(const std::vector<std::string>& uuids) const { removeRowsByUuids(uuids); }
};

}  // namespace com::kurno::sync::store::tabs
