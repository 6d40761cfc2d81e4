/*
 * Writes the host's current setting values into the outbox table as JSON under each setting's key,
 * and lets a sync run clear a pending row or put it back. Host values come through the adapter
 * from the shared client settings. makeWayFor and restoreUnlessRewritten each compare the stored
 * row and write it inside one transaction, so a value the host reported in between is never lost.
 */
#include "sync/store/repository/settings/settings_repository.h"

#include "sync/client/settings/setting_snapshot.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/store/repository/chunks.h"

namespace com::kurno::sync::data::repository::settings {

void SettingsRepository::insert(data::settings::SettingKey key,
                                const std::function<void(const std::string& key)>& alongside) const {
    const auto setting = readFromHost(key);
    if (!setting) return;
    // Without a callback the single-row insert is used, with no transaction around it.
    if (!alongside) {
        insert(*setting);
        return;
    }
    // The JSON is built before the transaction opens, so the transaction holds only the row write
    // and the callback.
    const auto payload = adapter::toJsonString(*setting);
    queries_.transaction([&] {
        queries_.insert(setting->key(), payload);
        alongside(setting->key());
    });
}

std::optional<entity::Setting> SettingsRepository::readFromHost(data::settings::SettingKey key) const {
    return adapter::toSetting(key, *clientSettings_);
}

void SettingsRepository::insert(const entity::Setting& setting) const {
    queries_.insert(setting.key(), adapter::toJsonString(setting));
}

bool SettingsRepository::makeWayFor(const std::string& key,
                                    const std::optional<store::settings::Setting>& read) const {
    return queries_.transactionWithResult([&] {
        const auto current = queries_.getByUuid(key).executeAsOneOrNull();
        // A row where `read` had none, or a row that differs from `read`, means the host wrote
        // since, so nothing is removed.
        if (current != read) return false;
        if (current) queries_.removeIfUnchanged(*current);
        return true;
    });
}

void SettingsRepository::restoreUnlessRewritten(const store::settings::Setting& row) const {
    queries_.transaction([&] {
        // Inserts only when the key has no row, so a value the host wrote after the removal stays.
        if (!queries_.getByUuid(row.uuid()).executeAsOneOrNull()) queries_.insert(row.uuid(), row.payload());
    });
}

}  // namespace com::kurno::sync::data::repository::settings
