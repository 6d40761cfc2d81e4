/*
 * Table entries for data types: the entity-type-name singleton, the name of a setting key, and
 * creating or copying a Setting.
 */
#include "sync/capi/data_bindings.h"

namespace com::kurno::sync::capi {

ObjectRef entityTypeNameInstance() {
    return data::EntityTypeName::instance();
}

std::string settingKeyName(const ObjectRef& self) {
    return std::string(util::enumName(enumArg<data::settings::SettingKey>(self)));
}

ObjectRef createSetting(std::string key, const ObjectRef& type, std::optional<std::string> value) {
    return std::make_shared<const data::entity::Setting>(
        std::move(key), enumArg<data::entity::SettingType>(type), std::move(value));
}

ObjectRef copySetting(const ObjectRef& self, std::string key, const ObjectRef& type,
                      std::optional<std::string> value) {
    // The result is discarded: the call only checks that the receiver is a Setting. The copy is
    // then built from the arguments alone, with none of the receiver's fields.
    as<data::entity::Setting>(self);
    return createSetting(std::move(key), type, std::move(value));
}

}  // namespace com::kurno::sync::capi
