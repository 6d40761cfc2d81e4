#pragma once

#include <array>
#include <string_view>

#include "sync/data/model/enum.h"

namespace com::kurno::sync::data::entity {

// How a setting's value text is to be understood.
enum class SettingType { StringType, BoolType };

// The type's own short text ("string", "boolean"); carried for hosts, read by no operation.
constexpr std::string_view settingTypeText(SettingType type) {
    return type == SettingType::StringType ? "string" : "boolean";
}

}  // namespace com::kurno::sync::data::entity

template <>
struct com::kurno::sync::util::EnumDescriptor<com::kurno::sync::data::entity::SettingType> {
    static constexpr std::string_view qualifiedName = "com.kurno.sync.data.entity.SettingType";
    static constexpr std::array<std::string_view, 2> names{"StringType", "BoolType"};
};
