/*
 * Checks each row conversion against an expected SyncItem, row kind by row kind. Deleted website
 * rows lose their payload, and kept rows keep theirs unchanged.
 */
#include "sync/store/adapter/stored_row_sync_items.h"

#include <gtest/gtest.h>

namespace com::kurno::sync::data::adapter {
namespace {

using synchronization::SyncItem;

TEST(StoredRowSyncItemsTest, OutboxRowsBecomeSyncItemsAndDeletionsTravelWithoutPayload) {
    // Rows with a name, so that a failure in the loop says which case it was.
    const struct {
        const char* name;
        SyncItem actual;
        SyncItem expected;
    } rows[] = {
        {"deleted popup row", toSyncItem(store::settings::AllowedPopupWebsite("u", "payload", true)),
         SyncItem("u", "allowed_popup_website", "", true)},
        {"kept popup row", toSyncItem(store::settings::AllowedPopupWebsite("u", "", false)),
         SyncItem("u", "allowed_popup_website", "", false)},
        {"deleted http row", toSyncItem(store::settings::AllowedHttpWebsite("u", "payload", true)),
         SyncItem("u", "allowed_http_website", "", true)},
        {"kept http row", toSyncItem(store::settings::AllowedHttpWebsite("u", "payload", false)),
         SyncItem("u", "allowed_http_website", "payload", false)},
        {"setting row", toSyncItem(store::settings::Setting("k", "payload")),
         SyncItem("k", "setting", "payload", false)},
    };
    // Each case is compared with SyncItem equality, and its name is streamed on failure.
    for (const auto& each : rows)
        EXPECT_EQ(each.actual, each.expected) << each.name;
}

}  // namespace
}  // namespace com::kurno::sync::data::adapter
