#pragma once

#include "sync/store/outbox_table_queries.h"
#include "sync/store/settings/allowed_http_website.h"

namespace com::kurno::sync::store::settings {

// The statements of table AllowedHttpWebsite. Writes replace a row with the same uuid.
class AllowedHttpWebsiteQueries final
    : public OutboxTableQueries<AllowedHttpWebsite,
                                TableStatements{Statement::AllowedHttpWebsiteGetAll,
                                                Statement::AllowedHttpWebsiteInsert,
                                                Statement::AllowedHttpWebsiteRemoveAll},
                                Statement::AllowedHttpWebsiteRemoveUnchanged> {
public:
    using OutboxTableQueries::OutboxTableQueries;
};

}  // namespace com::kurno::sync::store::settings
