#pragma once

#include "sync/store/passwords/deleted_password_entity.h"
#include "sync/store/uuid_table_queries.h"

namespace com::kurno::sync::store::passwords {

// The statements of table DeletedPasswordEntity. Writes replace a row with the same uuid.
class DeletedPasswordEntityQueries final
    : public UuidTableQueries<DeletedPasswordEntity, TableStatements{Statement::DeletedPasswordGetAll,
                                                                     Statement::DeletedPasswordInsert,
                                                                     Statement::DeletedPasswordRemoveAll}> {
public:
    using UuidTableQueries::UuidTableQueries;
};

}  // namespace com::kurno::sync::store::passwords
