#pragma once

#include "sync/store/bookmarks/deleted_bookmark_entity.h"
#include "sync/store/uuid_table_queries.h"

namespace com::kurno::sync::store::bookmarks {

// The statements of table DeletedBookmarkEntity. Writes replace a row with the same uuid.
class DeletedBookmarkEntityQueries final
    : public UuidTableQueries<DeletedBookmarkEntity, TableStatements{Statement::DeletedBookmarkGetAll,
                                                                     Statement::DeletedBookmarkInsert,
                                                                     Statement::DeletedBookmarkRemoveAll}> {
public:
    using UuidTableQueries::UuidTableQueries;
};

}  // namespace com::kurno::sync::store::bookmarks
