#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::settings {

// Row of table Setting: one local setting value waiting for upload; uuid is the setting key's name.
class Setting final : public StoredRow<Setting> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.settings.Setting";

    Setting(std::string uuid, std::string payload) : uuid_(std::move(uuid)), payload_(std::move(payload)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("uuid", &Setting::uuid_),
                          field("payload", &Setting::payload_, {.masked = true})};
    }

    const std::string& uuid() const { return uuid_; }
    const std::string& payload() const { return payload_; }

private:
    std::string uuid_;
    std::string payload_;
};

}  // namespace com::kurno::sync::store::settings
