#pragma once

#include <string>
#include <vector>

#include "sync/store/passwords/synched_password_entity.h"
#include "sync/store/snapshot_table_queries.h"

namespace com::kurno::sync::store::passwords {

// The statements of table SynchedPasswordEntity. Writes replace a row with the same uuid;
// rows are read in the order they were written.
class SynchedPasswordEntityQueries final
    : public SnapshotTableQueries<
          SynchedPasswordEntity,
          TableStatements{Statement::SynchedPasswordGetAll, Statement::SynchedPasswordInsert,
                          Statement::SynchedPasswordRemoveAll},
          PlacedStatements{Statement::SynchedPasswordGetPlaced, Statement::SynchedPasswordInsertAt}> {
public:
    using SnapshotTableQueries::SnapshotTableQueries;
};

}  // namespace com::kurno::sync::store::passwords
