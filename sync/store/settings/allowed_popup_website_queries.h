#pragma once

#include <string>
#include <vector>

#include "sync/store/payload_table_queries.h"
#include "sync/store/settings/allowed_popup_website.h"

namespace com::kurno::sync::store::settings {

// The statements of table AllowedPopupWebsite. Writes replace a row with the same uuid.
class AllowedPopupWebsiteQueries final
    : public PayloadTableQueries<AllowedPopupWebsite,
                                 TableStatements{Statement::AllowedPopupWebsiteGetAll,
                                                 Statement::AllowedPopupWebsiteInsert,
                                                 Statement::AllowedPopupWebsiteRemoveAll}> {
public:
    using PayloadTableQueries::PayloadTableQueries;

    // One statement for the whole list: callers keep lists within SQLite's parameter limit.
    void removeByUuids(const std::vector<std::string>& uuids) const { removeRowsByUuids(uuids); }
};

}  // namespace com::kurno::sync::store::settings
