#pragma once

#include <optional>

#include "sync/client/client_settings.h"
#include "sync/data/entity/setting.h"
#include "sync/data/settings/setting_key.h"

namespace com::kurno::sync::data::adapter {

// The host's current value of one setting, as the `Setting` that is stored and synced. None
// when the host lists the key as unsupported (its property is then not read at all), or when
// reading the property fails: a setting the host cannot give is simply not synced, silently.
// A failure of getUnsupportedSettingKeys itself reaches the caller.
std::optional<entity::Setting> toSetting(settings::SettingKey key,
                                         const client::ClientSettings& clientSettings);

}  // namespace com::kurno::sync::data::adapter
