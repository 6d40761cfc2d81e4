#pragma once

#include "sync/store/outbox_table_queries.h"
#include "sync/store/settings/allowed_popup_website.h"

namespace com::kurno::sync::store::settings {

// The statements of table AllowedPopupWebsite. Writes replace a row with the same uuid.
class AllowedPopupWebsiteQueries final
    : public OutboxTableQueries<AllowedPopupWebsite,
                                TableStatements{Statement::AllowedPopupWebsiteGetAll,
                                                Statement::AllowedPopupWebsiteInsert,
                                                Statement::AllowedPopupWebsiteRemoveAll},
                                Statement::AllowedPopupWebsiteRemoveUnchanged> {
public:
    using OutboxTableQueries::OutboxTableQueries;
};

}  // namespace com::kurno::sync::store::settings
