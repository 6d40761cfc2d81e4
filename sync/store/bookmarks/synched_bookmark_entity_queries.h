#pragma once

#include <string>
#include <vector>

#include "sync/store/bookmarks/synched_bookmark_entity.h"
#include "sync/store/snapshot_table_queries.h"

namespace com::kurno::sync::store::bookmarks {

// The statements of table SynchedBookmarkEntity. Writes replace a row with the same uuid;
// rows are read in the order they were written.
class SynchedBookmarkEntityQueries final
    : public SnapshotTableQueries<
          SynchedBookmarkEntity,
          TableStatements{Statement::SynchedBookmarkGetAll, Statement::SynchedBookmarkInsert,
                          Statement::SynchedBookmarkRemoveAll},
          PlacedStatements{Statement::SynchedBookmarkGetPlaced, Statement::SynchedBookmarkInsertAt}> {
public:
    using SnapshotTableQueries::SnapshotTableQueries;
};

}  // namespace com::kurno::sync::store::bookmarks
