/*
 * Non-inline bodies for two data-package entries: the EntityTypeName object and a SettingKey
 * constant's name.
 */
#include "sync/capi/records/data_bindings.h"

namespace com::kurno::sync::capi {

ObjectRef entityTypeNameInstance() {
    return data::EntityTypeName::instance();
}

std::string settingKeyName(const ObjectRef& self) {
    return std::string(util::enumName(enumArg<data::settings::SettingKey>(self)));
}

}  // namespace com::kurno::sync::capi
