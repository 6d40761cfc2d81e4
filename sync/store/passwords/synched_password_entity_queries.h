#pragma once

#include <string>
#include <vector>

#include "sync/store/passwords/synched_password_entity.h"
#include "sync/store/payload_table_queries.h"

namespace com::kurno::sync::store::passwords {

// The statements of table SynchedPasswordEntity. Writes replace a row with the same uuid.
class SynchedPasswordEntityQueries final
    : public PayloadTableQueries<SynchedPasswordEntity,
                                 TableStatements{Statement::SynchedPasswordGetAll,
                                                 Statement::SynchedPasswordInsert,
                                                 Statement::SynchedPasswordRemoveAll}> {
public:
    using PayloadTableQueries::PayloadTableQueries;
};

}  // namespace com::kurno::sync::store::passwords
