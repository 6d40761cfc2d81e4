// A browser's other process on the same profile, for the engine's tests: it reports one change
// of its user through an opening of the profile's store of its own, as the browser's engine in
// that process would, and exits.
//   kurno_change_reporter DIRECTORY ENTITY UUID STATE
// ENTITY is the change's kind by its entity name: "tab" (STATE "closed"), "allowed_popup_website"
// or "allowed_http_website" (STATE "removed"), "history" (STATE "deleted"), or "setting" (UUID the
// setting's key, STATE its new value, which the process's host then holds). Exits with 0 once the
// change is recorded, with 1 after a failure printed to standard error, with 2 for arguments it
// does not know.

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "sync/client/settings/client_settings_applier.h"
#include "sync/client/settings/setting_binding.h"
#include "sync/data/entity_type_name.h"
#include "sync/data/model/enum.h"
#include "sync/data/settings/setting_key.h"
#include "sync/store/db/database.h"
#include "sync/store/store_test_support.h"
#include "sync/synchronization/settings/internal_settings_processor.h"
#include "sync/synchronization/sync_actions_receiver_impl.h"
#include "testing/host/fake_client_settings.h"
#include "testing/host/in_memory_data_provider.h"

namespace {

using namespace com::kurno::sync;
using data::EntityTypeName;
using data::synchronization::ActionType;

constexpr int kUnknownArguments = 2;

struct Change {
    std::string entity;
    std::string uuid;
    std::string state;
};

// Records the change; false when the change is not one this program knows.
bool report(synchronization::SyncActionsReceiverImpl& receiver,
            const std::shared_ptr<kurno::testing::FakeClientSettings>& settings, const Change& change) {
    using namespace data::synchronization;
    if (change.entity == EntityTypeName::TAB && change.state == "closed") {
        receiver.onTabAction(TabSyncAction(ActionType::DELETE, change.uuid, std::nullopt));
    } else if (change.entity == EntityTypeName::ALLOWED_POPUP_WEBSITE && change.state == "removed") {
        receiver.onAllowedPopupWebsiteAction(
            AllowedPopupWebsiteSyncAction(ActionType::DELETE, change.uuid, std::nullopt));
    } else if (change.entity == EntityTypeName::ALLOWED_HTTP_WEBSITE && change.state == "removed") {
        receiver.onAllowedHttpWebsiteAction(
            AllowedHttpWebsiteSyncAction(ActionType::DELETE, change.uuid, std::nullopt));
    } else if (change.entity == EntityTypeName::HISTORY && change.state == "deleted") {
        receiver.onHistoryAction(HistorySyncAction(ActionType::DELETE, change.uuid, std::nullopt));
    } else if (change.entity == EntityTypeName::SETTING) {
        const auto key = util::enumFromName<data::settings::SettingKey>(change.uuid);
        if (!key) return false;
        // The host holds the new value before it reports the change, as a browser does.
        synchronization::impl::ClientSettingsApplier(settings).applySetting(
            data::entity::Setting(change.uuid, data::settings::settingBinding(*key).type, change.state));
        receiver.onSettingChanged(*key);
    } else {
        return false;
    }
    return true;
}

int run(const std::string& directory, const Change& change) {
    auto settings = std::make_shared<kurno::testing::FakeClientSettings>();
    data::db::Database database;
    const auto store = database.open(store::testing::kDatabaseName, directory);
    synchronization::SyncActionsReceiverImpl receiver(
        store, settings,
        std::make_shared<synchronization::impl::InternalSettingsProcessor>(
            std::make_shared<kurno::testing::InMemoryDataProvider>(), settings, store));
    if (!report(receiver, settings, change)) {
        std::cerr << "kurno_change_reporter: no such change: " << change.entity << " " << change.state
                  << "\n";
        return kUnknownArguments;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: kurno_change_reporter DIRECTORY ENTITY UUID STATE\n";
        return kUnknownArguments;
    }
    try {
        return run(argv[1], Change{argv[2], argv[3], argv[4]});
    } catch (const std::exception& error) {
        std::cerr << "kurno_change_reporter failed: " << error.what() << "\n";
        return 1;
    }
}
