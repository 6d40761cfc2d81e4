#pragma once

#include <string>
#include <vector>

#include "sync/store/payload_table_queries.h"
#include "sync/store/settings/allowed_http_website.h"

namespace com::kurno::sync::store::settings {

// The statements of table AllowedHttpWebsite. Writes replace a row with the same uuid.
class AllowedHttpWebsiteQueries final
    : public PayloadTableQueries<AllowedHttpWebsite,
                                 TableStatements{Statement::AllowedHttpWebsiteGetAll,
                                                 Statement::AllowedHttpWebsiteInsert,
                                                 Statement::AllowedHttpWebsiteRemoveAll}> {
public:
    using PayloadTableQueries::PayloadTableQueries;

    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeByUuids(const std::vector<std::string>& uuids) const { removeRowsByUuids(uuids); }
};

}  // namespace com::kurno::sync::store::settings
