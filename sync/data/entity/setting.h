#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "sync/data/entity/setting_type.h"
#include "sync/data/model/record.h"

namespace com::kurno::sync::data::entity {

// One browser setting as it travels to and from the server.
class Setting final : public util::Record<Setting> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.data.entity.Setting";

    Setting(std::string key, SettingType type, std::optional<std::string> value)
        : key_(std::move(key)), type_(type), value_(std::move(value)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("key", &Setting::key_), field("type", &Setting::type_),
                          field("value", &Setting::value_)};
    }

    // The name of a setting key.
    const std::string& key() const { return key_; }
    // The field `type`; named apart from Object::type(), the runtime type of the object.
    SettingType settingType() const { return type_; }
    // The value in its text form; absent for a setting without a value.
    const std::optional<std::string>& value() const { return value_; }

private:
    std::string key_;
    SettingType type_;
    std::optional<std::string> value_;
};

}  // namespace com::kurno::sync::data::entity
