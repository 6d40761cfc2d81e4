#pragma once

#include <optional>
#include <string>

#include "sync/client/client_settings.h"
#include "sync/data/entity/setting_type.h"
#include "sync/data/settings/setting_key.h"

namespace com::kurno::sync::data::settings {

// How one setting key maps onto the host's settings. Reading the host's settings and applying
// synced settings both follow this one table, so the two directions cannot drift apart.
struct SettingBinding {
    SettingKey key;
    // The type a setting of this key is built with.
    entity::SettingType type;
    // The mirrored property's current value as the setting's value text.
    std::string (*readValueText)(const client::ClientSettings&);
    // BoolType keys: writes the property. Null for the keys that never change through sync.
    void (*writeBoolean)(client::ClientSettings&, bool);
    // StringType keys: parses the value and writes the property, or logs why it cannot.
    void (*applyText)(client::ClientSettings&, const std::optional<std::string>&);
};

const SettingBinding& settingBinding(SettingKey key);

}  // namespace com::kurno::sync::data::settings
