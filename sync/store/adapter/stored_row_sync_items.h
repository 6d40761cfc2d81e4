#pragma once

#include "sync/data/synchronization/sync_item.h"
#include "sync/store/settings/allowed_http_website.h"
#include "sync/store/settings/allowed_popup_website.h"
#include "sync/store/settings/setting.h"

// These conversions read the store's own rows, so they live with the store; they keep the
// adapter namespace of the entity conversions they sit beside in the public interface.
namespace com::kurno::sync::data::adapter {

// Stored outbox rows to sync items. A website row marked deleted travels with an empty payload.
synchronization::SyncItem toSyncItem(const store::settings::AllowedPopupWebsite& row);
synchronization::SyncItem toSyncItem(const store::settings::AllowedHttpWebsite& row);
// A stored setting is never a deletion.
synchronization::SyncItem toSyncItem(const store::settings::Setting& row);

}  // namespace com::kurno::sync::data::adapter
