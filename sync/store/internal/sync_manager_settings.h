/*
 * Holds one SyncManagerSettings row: a text key and a value that may be NULL, both fixed at
 * construction and read through const getters. fields() pairs each column name with its member;
 * neither field is flagged masked.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "sync/store/stored_row.h"

namespace com::kurno::sync::store::internal {

// Row of table SyncManagerSettings: one of the library's own settings as text.
class SyncManagerSettings final : public StoredRow<SyncManagerSettings> {
public:
    static constexpr std::string_view kQualifiedName = "com.kurno.sync.store.internal.SyncManagerSettings";

    // Both strings are taken by value and moved into the members.
    SyncManagerSettings(std::string settingKey, std::optional<std::string> settingValue)
        : settingKey_(std::move(settingKey)), settingValue_(std::move(settingValue)) {}

    static constexpr auto fields() {
        using util::field;
        return std::tuple{field("settingKey", &SyncManagerSettings::settingKey_),
                          field("settingValue", &SyncManagerSettings::settingValue_)};
    }

    const std::string& settingKey() const { return settingKey_; }
    // std::nullopt stands for a NULL column.
    const std::optional<std::string>& settingValue() const { return settingValue_; }

private:
    std::string settingKey_;
    std::optional<std::string> settingValue_;
};

}  // namespace com::kurno::sync::store::internal
