#pragma once

#include <string>
#include <vector>

#include "sync/store/bookmarks/synched_bookmark_entity.h"
#include "sync/store/payload_table_queries.h"

namespace com::kurno::sync::store::bookmarks {

// The statements of table SynchedBookmarkEntity. Writes replace a row with the same uuid.
class SynchedBookmarkEntityQueries final
    : public PayloadTableQueries<SynchedBookmarkEntity,
                                 TableStatements{Statement::SynchedBookmarkGetAll,
                                                 Statement::SynchedBookmarkInsert,
                                                 Statement::SynchedBookmarkRemoveAll}> {
public:
    using PayloadTableQueries::PayloadTableQueries;
};

}  // namespace com::kurno::sync::store::bookmarks
