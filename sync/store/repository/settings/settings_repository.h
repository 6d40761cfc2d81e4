#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/client/client_settings.h"
#include "sync/data/settings/setting_key.h"
#include "sync/store/settings/setting_queries.h"

namespace com::kurno::sync::data::repository::settings {

// The outbox of local setting changes: one row per setting key with the setting's payload.
class SettingsRepository {
public:
    SettingsRepository(store::settings::SettingQueries queries,
                       std::shared_ptr<client::ClientSettings> clientSettings)
        : queries_(std::move(queries)), clientSettings_(std::move(clientSettings)) {}

    // Stores the host's current value of the key; nothing when the host cannot give one.
    void insert(data::settings::SettingKey key) const;
    std::vector<store::settings::Setting> getAll() const;
    // In chunks of 500, one statement each.
    void removeByUuids(const std::vector<std::string>& uuids) const;
    void removeAll() const;

private:
    store::settings::SettingQueries queries_;
    std::shared_ptr<client::ClientSettings> clientSettings_;
};

}  // namespace com::kurno::sync::data::repository::settings
