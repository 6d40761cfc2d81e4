/*
 * Builds the Setting that is stored and synced for one key from the host's current settings. It
 * takes the type and the value text from the shared binding table.
 */
#include "sync/client/settings/setting_snapshot.h"

#include <algorithm>
#include <exception>
#include <string>

#include "sync/client/settings/setting_binding.h"

namespace com::kurno::sync::data::adapter {

namespace {

// Asks the host for its list again on every call and searches it linearly, so each toSetting call
// makes exactly one list call.
bool isUnsupported(settings::SettingKey key, const client::ClientSettings& clientSettings) {
    const auto unsupported = clientSettings.getUnsupportedSettingKeys();
    return std::find(unsupported.begin(), unsupported.end(), key) != unsupported.end();
}

}  // namespace

std::optional<entity::Setting> toSetting(settings::SettingKey key,
                                         const client::ClientSettings& clientSettings) {
    if (isUnsupported(key, clientSettings)) {
        return std::nullopt;
    }
    const auto& binding = settings::settingBinding(key);
    // Only the property read and the construction are inside the try; any std::exception thrown
    // there turns into none.
    try {
        return entity::Setting(std::string(settings::settingKeyText(key)), binding.type,
                               binding.readValueText(clientSettings));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace com::kurno::sync::data::adapter
