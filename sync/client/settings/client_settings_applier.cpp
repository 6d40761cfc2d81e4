#include "sync/client/settings/client_settings_applier.h"

#include <string_view>
#include <utility>

#include "sync/client/log.h"
#include "sync/client/settings/setting_binding.h"

namespace com::kurno::sync::synchronization::impl {

namespace {

using data::entity::SettingType;
using data::settings::SettingKey;

// "true" and "false" in any mix of capitals. Lower-casing ASCII letters alone is enough: no
// other character lower-cases to a letter of these two words.
std::optional<bool> parseBoolean(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    std::string lower = *value;
    for (char& each : lower) {
        if (each >= 'A' && each <= 'Z') each = static_cast<char>(each - 'A' + 'a');
    }
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::string keyName(SettingKey key) {
    return std::string(util::enumName(key));
}

}  // namespace

ClientSettingsApplier::ClientSettingsApplier(std::shared_ptr<client::ClientSettings> clientSettings)
    : clientSettings_(std::move(clientSettings)) {}

void ClientSettingsApplier::applySetting(const data::entity::Setting& setting) const {
    // The key text must name a key exactly; a setting of any other key is not ours to apply.
    const auto key = util::enumFromName<SettingKey>(setting.key());
    if (!key) return;
    switch (setting.settingType()) {
        case SettingType::BoolType:
            applyBoolean(*key, setting.value());
            return;
        case SettingType::StringType:
            applyText(*key, setting.value());
            return;
    }
}

void ClientSettingsApplier::applyBoolean(SettingKey key, const std::optional<std::string>& value) const {
    const auto flag = parseBoolean(value);
    if (!flag) return;
    const auto& binding = data::settings::settingBinding(key);
    if (binding.type != SettingType::BoolType) {
        client::logError("Cannot set boolean value for key " + keyName(key));
        return;
    }
    if (binding.writeBoolean) {
        binding.writeBoolean(*clientSettings_, *flag);
    }
}

void ClientSettingsApplier::applyText(SettingKey key, const std::optional<std::string>& value) const {
    const auto& binding = data::settings::settingBinding(key);
    if (binding.type != SettingType::StringType) {
        client::logError("Cannot set string value for key " + keyName(key));
        return;
    }
    binding.applyText(*clientSettings_, value);
}

}  // namespace com::kurno::sync::synchronization::impl
