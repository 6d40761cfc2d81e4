#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sync/client/client_settings.h"
#include "sync/data/entity/setting.h"
#include "sync/data/settings/setting_key.h"

namespace com::kurno::sync::synchronization::impl {

// Writes settings that arrived from the server into the host's settings. A setting that does
// not fit (unknown key, a value of the wrong kind for its key, a value that does not parse) is
// dropped, silently or with one ERROR line, and never stops the caller; a failure of the
// host's setter does reach the caller. Keys the host declares unsupported are applied all the
// same: that list only limits what is read from the host.
class ClientSettingsApplier {
public:
    explicit ClientSettingsApplier(std::shared_ptr<client::ClientSettings> clientSettings);

    void applySetting(const data::entity::Setting& setting) const;

private:
    void applyBoolean(data::settings::SettingKey key, const std::optional<std::string>& value) const;
    void applyText(data::settings::SettingKey key, const std::optional<std::string>& value) const;

    std::shared_ptr<client::ClientSettings> clientSettings_;
};

}  // namespace com::kurno::sync::synchronization::impl
