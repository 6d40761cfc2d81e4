#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/client/client_settings.h"
#include "sync/data/settings/setting_key.h"
#include "sync/store/repository/outbox_repository.h"
#include "sync/store/settings/setting_queries.h"

namespace com::kurno::sync::data::repository::settings {

// The outbox of local setting changes: one row per setting key with the setting's payload.
class SettingsRepository
    : public OutboxRepository<store::settings::SettingQueries, store::settings::Setting> {
public:
    SettingsRepository(store::settings::SettingQueries queries,
                       std::shared_ptr<client::ClientSettings> clientSettings)
        : OutboxRepository(std::move(queries)), clientSettings_(std::move(clientSettings)) {}

    // Stores the host's current value of the key; nothing when the host cannot give one.
    void insert(data::settings::SettingKey key) const;

private:
    std::shared_ptr<client::ClientSettings> clientSettings_;
};

}  // namespace com::kurno::sync::data::repository::settings
