/*
 * Turns stored outbox rows into SyncItems tagged with their entity type name. Website rows marked
 * deleted send an empty payload whatever they store. A setting is always sent as not deleted.
 */
#include "sync/store/adapter/stored_row_sync_items.h"

#include "sync/data/entity_type_name.h"

namespace com::kurno::sync::data::adapter {

using synchronization::SyncItem;

SyncItem toSyncItem(const store::settings::AllowedPopupWebsite& row) {
    return SyncItem(row.uuid(), EntityTypeName::ALLOWED_POPUP_WEBSITE, row.isDeleted() ? "" : row.payload(),
                    row.isDeleted());
}

SyncItem toSyncItem(const store::settings::AllowedHttpWebsite& row) {
    return SyncItem(row.uuid(), EntityTypeName::ALLOWED_HTTP_WEBSITE, row.isDeleted() ? "" : row.payload(),
                    row.isDeleted());
}

SyncItem toSyncItem(const store::settings::Setting& row) {
    return SyncItem(row.uuid(), EntityTypeName::SETTING, row.payload(), false);
}

}  // namespace com::kurno::sync::data::adapter
