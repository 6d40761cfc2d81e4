#pragma once

#include "sync/store/outbox_table_queries.h"
#include "sync/store/tabs/local_tab.h"

namespace com::kurno::sync::store::tabs {

// The statements of table LocalTab. Writes replace a row with the same uuid.
class LocalTabQueries final
    : public OutboxTableQueries<LocalTab,
                                TableStatements{Statement::LocalTabGetAll, Statement::LocalTabInsert,
                                                Statement::LocalTabRemoveAll},
                                Statement::LocalTabRemoveUnchanged> {
public:
    using OutboxTableQueries::OutboxTableQueries;
};

}  // namespace com::kurno::sync::store::tabs
