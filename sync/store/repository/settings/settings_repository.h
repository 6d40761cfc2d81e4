#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/client/client_settings.h"
#include "sync/data/entity/setting.h"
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

    // Stores the host's current value of the key; nothing when the host cannot give one. With
    // `alongside`, the row is written in one transaction with what it does for the key; the host
    // is read before, outside the transaction.
    void insert(data::settings::SettingKey key,
                const std::function<void(const std::string& key)>& alongside = nullptr) const;
    // The host's current value of the key; none when the host cannot give one. It calls the host:
    // never inside a transaction.
    std::optional<entity::Setting> readFromHost(data::settings::SettingKey key) const;
    // Stores a value read from the host.
    void insert(const entity::Setting& setting) const;

    // Makes way for a value from elsewhere (the server's) for the key: removes the key's pending
    // row while it is still `read`, the row a run read (no row when it read none), and answers
    // true. Answers false and removes nothing when the host has reported a value since `read`:
    // that newer value is not to be overwritten. The look and the removal are one transaction,
    // so no report slips in between.
    bool makeWayFor(const std::string& key, const std::optional<store::settings::Setting>& read) const;
    // Puts back a row that makeWayFor removed, unless the host has reported a value since.
    void restoreUnlessRewritten(const store::settings::Setting& row) const;

private:
    std::shared_ptr<client::ClientSettings> clientSettings_;
};

}  // namespace com::kurno::sync::data::repository::settings
