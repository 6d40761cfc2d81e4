#include "sync/store/repository/settings/settings_repository.h"

#include "sync/client/settings/setting_snapshot.h"
#include "sync/data/adapter/entity_payloads.h"
#include "sync/store/repository/chunks.h"

namespace com::kurno::sync::data::repository::settings {

void SettingsRepository::insert(data::settings::SettingKey key) const {
    const auto setting = adapter::toSetting(key, *clientSettings_);
    if (!setting) return;
    queries_.insert(setting->key(), adapter::toJsonString(*setting));
}

}  // namespace com::kurno::sync::data::repository::settings
