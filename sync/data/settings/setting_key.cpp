/*
 * Implements the run-time SettingKey lookups on top of the generic enum helpers: listing every key
 * and turning a name back into its key.
 */
#include "sync/data/settings/setting_key.h"

#include <string>

#include "sync/data/model/illegal_argument_exception.h"

namespace com::kurno::sync::data::settings {

std::vector<SettingKey> settingKeyValues() {
    return util::enumValues<SettingKey>();
}

SettingKey settingKeyValueOf(std::string_view name) {
    // enumFromName gives an empty optional for any unknown name, including empty or differently
    // cased text, and that case becomes the exception below.
    if (const auto key = util::enumFromName<SettingKey>(name)) {
        return *key;
    }
    throw util::IllegalArgumentException("Invalid enum value name: " + std::string(name));
}

}  // namespace com::kurno::sync::data::settings
